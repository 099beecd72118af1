// Localised text with live parameters: the text type of the screen toolkit.
//
// A TUIString is made from a text already looked up in the text table and up to two
// parameters. Every placeholder of the text ("%s", "%d", or "$(NAME)", whose name is only a
// label) becomes a marker "$$ " in m_fmt; the markers take the parameters strictly in order.
// CStr rebuilds the visible text at every call from the parameters' current values, so a
// screen shows a changed name or score without being rebuilt. A marker with no parameter left
// shows "TODO". Any other "%" or "$" is copied as it stands, as is a "$(" that is never closed.
#pragma once
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

enum TUIStringParamType {
    TUI_PARAM_STRING = 0,           // const char** (the caller's string pointer)
    TUI_PARAM_FLOAT = 1,            // float*
    TUI_PARAM_INTEGER = 2,          // int*
    TUI_PARAM_LITERAL_INTEGER = 3,  // an int value
    TUI_PARAM_LITERAL_FLOAT = 4,    // a float value
    TUI_PARAM_LITERAL_STRING = 5,   // a string value, in m_stringLiteral
    TUI_PARAM_STRING_PTR = 6,       // char* (the caller's character buffer)
};

// One parameter. What a pointer parameter points at is the caller's and must outlive every
// CStr of the strings that hold it.
class TUIStringParam {
public:
    // A literal 0.
    TUIStringParam();
    TUIStringParam(const char** string);
    TUIStringParam(char* stringPtr);
    TUIStringParam(int* integer);
    static TUIStringParam CreateLiteral(int value);

    // The value's text as it is now; "??" for a kind outside the table.
    const char* Format();

    TUIStringParamType m_type;
    union {
        int m_integerLiteral;
        const char** m_string;
        int* m_integer;
        float* m_float;
        float m_floatLiteral;
        char* m_stringPtr;
    } m_value;
    lString m_stringLiteral;
    lString m_text;  // as the last CStr formatted it
};

class TUIString {
public:
    // A null fmt gives an empty text. More placeholders than parameters logs
    // "<fmt>: Not enough replace parameters"; the text is built all the same.
    TUIString(const char* fmt = nullptr);
    TUIString(const char* fmt, TUIStringParam p1);
    TUIString(const char* fmt, TUIStringParam p1, TUIStringParam p2);
    TUIString(const TUIString& other) = default;
    TUIString& operator=(const TUIString& other);
    ~TUIString();

    // The visible text, valid until the next CStr, assignment or destruction of this string.
    const char* CStr();

    lString m_fmt;
    // The text it was made from (a text-table entry's own pointer, or any caller's text): kept
    // only so that a layout dump can name the text id (lText::IdOf); never read.
    const char* m_source = nullptr;
    lString m_lastString;
    lArray<TUIStringParam> m_paramList;

private:
    void Convert(const char* fmt);
};

} // namespace Tarko_lib
