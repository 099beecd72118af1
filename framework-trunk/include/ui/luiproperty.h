// Properties of the UI value types: a rectangle exchanged with an XML element as the float
// attributes "x", "y", "w", "h", a point as "x", "y" (absent attributes load as 0).
#pragma once
#include "framework/lproperty.h"
#include "ui/luitypes.h"

namespace Tarko_lib {

class lPropertyUIRect : public lValuePropertyRTTI<lPropertyUIRect, lUIRect> {
public:
    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
};

class lPropertyUIPoint : public lValuePropertyRTTI<lPropertyUIPoint, lUIPoint> {
public:
    void XMLSerialize(lObject* object, lPropertyObjectMap& map, lXMLNode& node) override;
};

} // namespace Tarko_lib
