// Intrusive tree links: a node knows its parent, its next sibling and its first child, so a
// tree costs no storage beyond its nodes. T derives from lTreeNode<T>.
//
// The links are plain pointers that the owner of a tree sets; AddChild is the common way to
// link a node in. Nothing here owns or frees nodes.
#pragma once

namespace Tarko_lib {

template <class T>
class lTreeNode {
public:
    lTreeNode() : m_parent(nullptr), m_nextSibling(nullptr), m_firstChild(nullptr) {}
    lTreeNode(const lTreeNode&) = delete;
    lTreeNode& operator=(const lTreeNode&) = delete;

    T* GetParent() const { return m_parent; }
    T* GetNextSibling() const { return m_nextSibling; }
    T* GetFirstChild() const { return m_firstChild; }

    // The sibling linked just before this node: null for a first child or a root.
    T* PrevSibling() const {
        if (!m_parent) return nullptr;
        T* prev = nullptr;
        for (T* node = m_parent->m_firstChild; node && node != this; node = node->m_nextSibling) prev = node;
        return prev;
    }

    // Links an unlinked node in as the last child of this one.
    void AddChild(T* child) {
        child->m_parent = static_cast<T*>(this);
        child->m_nextSibling = nullptr;
        if (!m_firstChild) {
            m_firstChild = child;
            return;
        }
        T* last = m_firstChild;
        while (last->m_nextSibling) last = last->m_nextSibling;
        last->m_nextSibling = child;
    }

    // Takes this node out of its parent's child list; its own children stay linked to it.
    void Unlink() {
        if (m_parent) {
            T* prev = PrevSibling();
            if (prev)
                prev->m_nextSibling = m_nextSibling;
            else if (m_parent->m_firstChild == this)
                m_parent->m_firstChild = m_nextSibling;
        }
        m_parent = nullptr;
        m_nextSibling = nullptr;
    }

    T* m_parent;
    T* m_nextSibling;
    T* m_firstChild;
};

} // namespace Tarko_lib
