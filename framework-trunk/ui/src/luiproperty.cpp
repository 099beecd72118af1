// The UI value types as properties.
#include "ui/luiproperty.h"

namespace Tarko_lib {

namespace {

// Reads the value when saving, exchanges each float field as its attribute in the order given,
// and writes the value back when loading.
template <class P, class V, int N>
void ExchangeFields(P& property, lObject* object, lXMLNode& node, const char* const (&names)[N],
                    float V::*const (&fields)[N]) {
    V value;
    if (!node.IsLoading()) value = property.Get(object);
    for (int i = 0; i < N; ++i) node.Attribute(names[i], value.*fields[i], 0.0f);
    if (node.IsLoading()) property.Set(object, value);
}

} // namespace

void lPropertyUIRect::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    static const char* const names[] = {"x", "y", "w", "h"};
    static float lUIRect::*const fields[] = {&lUIRect::x, &lUIRect::y, &lUIRect::w, &lUIRect::h};
    ExchangeFields(*this, object, node, names, fields);
}

void lPropertyUIPoint::XMLSerialize(lObject* object, lPropertyObjectMap&, lXMLNode& node) {
    static const char* const names[] = {"x", "y"};
    static float lUIPoint::*const fields[] = {&lUIPoint::x, &lUIPoint::y};
    ExchangeFields(*this, object, node, names, fields);
}

L_REGISTER_CLASS(lPropertyUIRect);
L_REGISTER_CLASS(lPropertyUIPoint);

} // namespace Tarko_lib
