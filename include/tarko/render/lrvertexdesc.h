// Vertex descriptions: where each attribute of a vertex lies, in which of up to eight vertex
// streams and in what form. lRender::SetVertexDesc turns one into the GPU's vertex format.
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/platform/ltypes.h"

namespace Tarko_lib {

// Data types of an attribute.
enum lrVertexType : u32 {
    LR_VTYPE_FLOAT2 = 1,      // two floats: a texture coordinate (s, t)
    LR_VTYPE_FLOAT3 = 2,      // three floats: a position or a normal
    LR_VTYPE_COLOUR = 4,      // 32-bit colour, bytes R, G, B, A
    LR_VTYPE_COLOUR565 = 11,  // 16-bit colour, RGB565 without alpha
};

// Meanings of an attribute.
enum lrVertexUsage : u32 {
    LR_VUSAGE_POSITION = 0,     // x, y, z
    LR_VUSAGE_NORMAL = 3,
    LR_VUSAGE_TEXCOORD = 5,     // usage index 0 to 7
    LR_VUSAGE_COLOUR = 8,       // usage index 0 or 1
    LR_VUSAGE_POSITION2D = 11,  // x, y only; the third float is not read
};

// Set by code that programs the GPU itself between frames (the movie picture, the home-button
// menu), so that the renderer programs its vertex format again before its next draw.
extern bool g_resetWiiVertexDesc;

class lrVertexDescCommon {};

class lrVertexDesc : public lrVertexDescCommon {
public:
    struct Value {
        u16 stream;      // 0 to 7
        u16 offset;      // bytes into one vertex of that stream
        u16 type;        // lrVertexType
        u16 usage;       // lrVertexUsage
        u16 usageIndex;  // which colour or texture coordinate
        bool operator==(const Value&) const = default;
    };
    static constexpr int kMaxValues = 20;
    // Storage for the records inside the description itself: it never allocates.
    class lrVertexDescArrayTrait : public FixedMemArrayTrait<kMaxValues * (int)sizeof(Value)> {};

    lrVertexDesc() : descID(curdescID++) {}
    ~lrVertexDesc() { desc.Clear(); }
    lrVertexDesc(const lrVertexDesc&) = delete;
    lrVertexDesc& operator=(const lrVertexDesc&) = delete;

    // Appends one attribute. A 21st record halts: descriptions are built once from constant
    // code, so there is no more room than the 13 attributes a vertex can have, plus spare.
    void Reg(u32 stream, u32 offset, u32 type, u32 usage, u32 usageIndex);

    // Empties the description and takes a fresh identifier.
    void Rebuild() {
        desc.Clear();
        descID = curdescID++;
    }

    lArray<Value, lrVertexDescArrayTrait> desc;
    u32 descID;

    static u32 curdescID;
};

} // namespace Tarko_lib
