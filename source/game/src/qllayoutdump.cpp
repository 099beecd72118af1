/*
 * Builds a text description of one drawn frame: the layers with their top screens, the widget tree
 * of the topmost screen, and the components reported while that screen is drawn. BeginFrame clears
 * the text and writes the layer lines, TopScreen brackets the drawing of the top screen, Component
 * adds lines in between, and EndFrame appends the widgets and then the components. The strings and
 * flags are shared by the whole file, so the calls must come in that order, one frame at a time.
 */
#include "qllayoutdump.h"

#include <stdio.h>

#include "ui/lui.h"
#include "ui/luiwidget.h"

namespace Tarko_lib {
namespace QLLayoutDump {
namespace {

bool s_enabled = false;
bool s_drawingTop = false;
lString s_components;
lString s_frame;

// A text on one line, quotes and line breaks made harmless.
lString Quoted(const char* text) {
    lString out("\"");
    for (const char* p = text ? text : ""; *p; ++p) out += (*p == '"' || *p == '\n' || *p == '\r') ? ' ' : *p;
    out += "\"";
    return out;
}

// Searches from the highest layer down, passing over layers without a screen; null without a
// manager.
lUI* TopUI(lUIManager* manager) {
    for (int i = manager ? manager->GetNumLayers() - 1 : -1; i >= 0; --i)
        if (lUI* top = manager->GetLayer(i)->GetTopUI()) return top;
    return nullptr;
}

// The widget after w in pre-order within root's tree, or null.
lUIWidget* NextPreOrder(lUIWidget* w, lUIWidget* root) {
    // Children come first, then siblings, then the siblings of ancestors. The climb stops at root,
    // so the walk does not leave its tree.
    if (w->GetFirstChild()) return w->GetFirstChild();
    for (; w && w != root; w = w->GetParent())
        if (w->GetNextSibling()) return w->GetNextSibling();
    return nullptr;
}

} // namespace

void SetEnabled(bool on) { s_enabled = on; }
bool Enabled() { return s_enabled; }

void BeginFrame(lUIManager* manager) {
    s_components = lString();
    s_frame = lString();
    s_drawingTop = false;
    if (!manager) return;
    for (int i = 0; i < manager->GetNumLayers(); ++i) {
        lUILayer* layer = manager->GetLayer(i);
        lUI* top = layer->GetTopUI();
        lString line;
        line.Format("layer %d %s %s\n", i, layer->GetId()[0] ? layer->GetId() : "-",
                    top && top->GetId()[0] ? top->GetId() : "-");
        s_frame += line;
    }
}

void TopScreen(bool drawing) { s_drawingTop = drawing; }
bool DrawingTopScreen() { return s_enabled && s_drawingTop; }

void Component(const char* kind, float x, float y, float w, float h, int textId, bool enabled, bool visible,
               const char* text) {
    if (!DrawingTopScreen()) return;
    lString line;
    line.Format("%s %d %d %d %d enabled=%d visible=%d ids=%d ", kind, (int)x, (int)y, (int)w, (int)h, enabled ? 1 : 0,
                visible ? 1 : 0, textId);
    s_components += line;
    s_components += Quoted(text);
    s_components += "\n";
}

// The result refers to s_frame and changes at the next BeginFrame.
const lString& EndFrame(lUIManager* manager) {
    s_drawingTop = false;
    if (lUI* top = TopUI(manager)) {
        lUIWidget* root = top->GetScreen();
        for (lUIWidget* w = root; w; w = NextPreOrder(w, root)) {
            const lUIRect r = w->WidgetToScreen(w->GetRect());
            lString line;
            line.Format("widget %d %d %d %d visible=%d ", (int)r.x, (int)r.y, (int)r.w, (int)r.h, w->IsVisible() ? 1 : 0);
            s_frame += line;
            s_frame += Quoted(w->m_id.CStr());
            s_frame += "\n";
        }
    }
    s_frame += s_components;
    return s_frame;
}

} // namespace QLLayoutDump
} // namespace Tarko_lib
