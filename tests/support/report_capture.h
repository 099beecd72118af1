// Captures what the program writes to the debug output (OSReport) while it is in scope; or, for
// a test that plays thousands of games, drops it (QuietReports).
#pragma once
#include <string>

#include "sdk/host.h"

class ReportCapture {
public:
    ReportCapture() {
        s_text().clear();
        sdkhost::setReportSink(&ReportCapture::sink);
    }
    ~ReportCapture() { sdkhost::setReportSink(nullptr); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::string& text() const { return s_text(); }
    void clear() { s_text().clear(); }

private:
    static std::string& s_text() {
        static std::string text;
        return text;
    }
    static void sink(const char* text) { s_text() += text; }
};

class QuietReports {
public:
    QuietReports() {
        sdkhost::setReportSink([](const char*) {});
    }
    ~QuietReports() { sdkhost::setReportSink(nullptr); }
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;
};
