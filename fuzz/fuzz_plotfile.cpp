// The plot file reader on any bytes: it never crashes or hangs, refuses with a problem or gives
// a document that writes and reads back to itself and opens into a session.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/model/PlotDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PlotDocumentReading reading = ReadPlotDocument(bytes);
    FUZZ_CHECK(reading.document.has_value() != reading.problem.has_value(), "%s",
               "a reading has a document or a problem");
    if (!reading.document) {
        FUZZ_CHECK(!ProblemText(Language::English, *reading.problem).empty(), "%s", "no text");
        return 0;
    }
    const std::string written = WritePlotDocument(*reading.document);
    const PlotDocumentReading again = ReadPlotDocument(written);
    FUZZ_CHECK(again.document.has_value(), "%s", written.c_str());
    FUZZ_CHECK(WritePlotDocument(*again.document) == written, "%s", written.c_str());
    static PlotSession session;
    ApplyDocument(*reading.document, session, 1366, 768);
    FUZZ_CHECK(session.FunctionCount == reading.document->functions.size(), "%s", written.c_str());
    return 0;
}
