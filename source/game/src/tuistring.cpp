/*
 * Builds display text from a format string and a list of typed parameters. The constructors store
 * the parameters, then Convert turns each placeholder into a fixed marker. CStr later replaces the
 * markers with the parameters' text in order. Pointer parameters are read only when CStr runs, so
 * the variables behind them must still exist then, and a later call shows their new values.
 */
#include "tuistring.h"

#include <string.h>

#include "tarko/platform/llog.h"

namespace Tarko_lib {

namespace {
const char kMarker[] = "$$ ";
// Counts the marker without its NUL. CStr recognises a marker by "$$" alone and then skips this
// many characters, so both constants must change together.
constexpr int kMarkerLength = 3;
} // namespace

TUIStringParam::TUIStringParam() : m_type(TUI_PARAM_LITERAL_INTEGER) { m_value.m_integerLiteral = 0; }

TUIStringParam::TUIStringParam(const char** string) : m_type(TUI_PARAM_STRING) { m_value.m_string = string; }

TUIStringParam::TUIStringParam(char* stringPtr) : m_type(TUI_PARAM_STRING_PTR) { m_value.m_stringPtr = stringPtr; }

TUIStringParam::TUIStringParam(int* integer) : m_type(TUI_PARAM_INTEGER) { m_value.m_integer = integer; }

TUIStringParam TUIStringParam::CreateLiteral(int value) {
    TUIStringParam param;
    param.m_type = TUI_PARAM_LITERAL_INTEGER;
    param.m_value.m_integerLiteral = value;
    return param;
}

const char* TUIStringParam::Format() {
    switch (m_type) {
    case TUI_PARAM_STRING:
        m_text = (m_value.m_string && *m_value.m_string) ? *m_value.m_string : "";
        break;
    case TUI_PARAM_FLOAT:
        m_text.Format("%f", (double)*m_value.m_float);
        break;
    case TUI_PARAM_INTEGER:
        m_text.Format("%d", *m_value.m_integer);
        break;
    case TUI_PARAM_LITERAL_INTEGER:
        m_text.Format("%d", m_value.m_integerLiteral);
        break;
    case TUI_PARAM_LITERAL_FLOAT:
        m_text.Format("%f", (double)m_value.m_floatLiteral);
        break;
    case TUI_PARAM_LITERAL_STRING:
        m_text = m_stringLiteral;
        break;
    case TUI_PARAM_STRING_PTR:
        m_text = m_value.m_stringPtr ? m_value.m_stringPtr : "";
        break;
    default:
        m_text = "??";
        break;
    }
    // The pointer is into m_text, which the next Format overwrites. CStr's second pass relies on
    // the text staying there.
    return m_text.CStr();
}

TUIString::TUIString(const char* fmt) : m_source(fmt) { Convert(fmt); }

TUIString::TUIString(const char* fmt, TUIStringParam p1) : m_source(fmt) {
    // Pushed before Convert, which compares the number of markers with the size of this list.
    m_paramList.Push(p1);
    Convert(fmt);
}

TUIString::TUIString(const char* fmt, TUIStringParam p1, TUIStringParam p2) : m_source(fmt) {
    m_paramList.Push(p1);
    m_paramList.Push(p2);
    Convert(fmt);
}

TUIString& TUIString::operator=(const TUIString& other) {
    if (&other == this) return *this;
    m_fmt = other.m_fmt;
    m_source = other.m_source;
    m_lastString = other.m_lastString;
    m_paramList = other.m_paramList;
    return *this;
}

TUIString::~TUIString() = default;

void TUIString::Convert(const char* fmt) {
    if (!fmt) return;
    const size_t length = strlen(fmt);
    // Each placeholder is at least as long as its marker, so the result fits the source.
    lArray<char> out;
    out.SetReserve((int)length + 1);
    int markers = 0;
    size_t i = 0;
    while (i < length) {
        const char c = fmt[i];
        const char next = fmt[i + 1];  // the NUL at the end at worst
        size_t skip = 0;
        // %s and %d give the same marker; the parameter's own type decides how it prints.
        if (c == '%' && (next == 's' || next == 'd')) {
            skip = 2;
        } else if (c == '$' && next == '(') {
            const char* close = strchr(fmt + i + 2, ')');
            // The name between the brackets is dropped, so parameters match by position. For
            // "$(max)" the bracket is 5 past the dollar, so skip is 6. Without a closing bracket
            // the text is copied as it stands.
            if (close) skip = (size_t)(close - (fmt + i)) + 1;
        }
        if (skip) {
            for (int k = 0; k < kMarkerLength; ++k) out.Push(kMarker[k]);
            ++markers;
            i += skip;
        } else {
            out.Push(c);
            ++i;
        }
    }
    out.Push('\0');
    m_fmt = out.Data();
    if (markers > m_paramList.Size()) lLogFmt("%s: Not enough replace parameters\n", fmt);
}

const char* TUIString::CStr() {
    // Two passes: format each parameter a marker reaches and sum the lengths, then copy.
    const int size = m_fmt.Size();
    const char* fmt = m_fmt.CStr();
    static const char kTodo[] = "TODO";
    int total = 0;
    int k = 0;
    for (int i = 0; i < size;) {
        if (fmt[i] == '$' && i + 1 < size && fmt[i + 1] == '$') {
            // k moves on only while parameters remain. sizeof counts the NUL, hence the 1 taken
            // off.
            total += k < m_paramList.Size() ? (int)strlen(m_paramList(k++).Format()) : (int)sizeof(kTodo) - 1;
            i += kMarkerLength;
        } else {
            ++total;
            ++i;
        }
    }
    lArray<char> out;
    out.SetSize(total + 1);
    char* dst = out.Data();
    k = 0;
    for (int i = 0; i < size;) {
        if (fmt[i] == '$' && i + 1 < size && fmt[i + 1] == '$') {
            // Reuses the text formatted in the first pass, so the copied lengths match the total
            // that sized the buffer.
            const char* text = k < m_paramList.Size() ? m_paramList(k++).m_text.CStr() : kTodo;
            const size_t n = strlen(text);
            memcpy(dst, text, n);
            dst += n;
            i += kMarkerLength;
        } else {
            *dst++ = fmt[i++];
        }
    }
    *dst = '\0';
    // Keeps the result in a member because out is destroyed on return; the next CStr call replaces
    // it.
    m_lastString = out.Data();
    return m_lastString.CStr();
}

} // namespace Tarko_lib
