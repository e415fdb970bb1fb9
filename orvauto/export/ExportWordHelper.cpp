/*
 * Builds an RTF document through an optional TRtfFile that Start creates and that TakeDocument or
 * Close destroys; every Add call writes through Rtf() into that writer. Start writes the header
 * with code page 1251, a one-font table and the default paragraph. Titles and lines become
 * paragraphs, and pairs and payment rows become table rows framed by AddRowStart and AddRowEnd.
 * TakeDocument closes the outer group and hands over the bytes, while Close throws them away.
 */
#include "orvauto/export/ExportWordHelper.h"

#include "platform/text/TextTrim.h"

#include <initializer_list>

namespace orv {

namespace {

// Cell positions were laid out in screen units of 15 twips.
constexpr int kTwipsPerUnit = 15;

// Each edge is a cell's right border in screen units, so {200, 640} gives \cellx3000 and
// \cellx9600: two cells of 3000 and 6600 twips.
void AddRowStart(TRtfFile& rtf, std::initializer_list<int> cellEdgeUnits) {
    rtf.WriteControl("\\trowd\\trleft300");
    for (const int edge : cellEdgeUnits)
        rtf.WriteControl("\\cellx" + std::to_string(edge * kTwipsPerUnit));
    rtf.WriteControl("\\intbl");
}

void AddRowEnd(TRtfFile& rtf) {
    rtf.WriteControl("\\row");
    rtf.WriteControl("\\pard");
}

} // namespace

// Only between Start and Close.
TRtfFile& TExportWordHelper::Rtf() {
    // Outside that span value() throws std::bad_optional_access.
    return Writer.value();
}

void TExportWordHelper::Start() {
    TRtfFile& rtf = Writer.emplace();
    rtf.Write("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049");
    rtf.Write("{\\fonttbl");
    rtf.Write("{\\f0\\fnil\\fcharset204 Courier New;}");
    rtf.Write("}");
    rtf.WriteControl("\\pard\\plain");
    rtf.WriteControl("\\ql");
    rtf.WriteControl("\\f0");
    // \fs counts half-points, so 18 is 9 points.
    rtf.WriteControl("\\fs18");
}

void TExportWordHelper::Close() {
    Writer.reset();
}

std::string TExportWordHelper::TakeDocument() {
    std::string document = Rtf().Finish();
    Writer.reset();
    return document;
}

void TExportWordHelper::AddTitle(std::string_view title) {
    Rtf().Write("{\\b " + std::string(title) + "}");
    Rtf().WriteControl("\\par");
}

void TExportWordHelper::AddLine(std::string_view text) {
    Rtf().WriteText(text);
    Rtf().WriteControl("\\par");
}

void TExportWordHelper::AddCell(char alignment, std::string_view text) {
    Rtf().WriteControl(std::string("\\q") + alignment);
    Rtf().WriteText(text);
    Rtf().WriteControl("\\cell");
}

void TExportWordHelper::AddPair(std::string_view label, std::string_view value, int /*width*/) {
    AddRowStart(Rtf(), {200, 640});
    AddCell('l', Trim(label));
    AddCell('l', value);
    AddRowEnd(Rtf());
}

void TExportWordHelper::AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                                      std::string_view val, std::string_view rub) {
    AddRowStart(Rtf(), {260, 380, 510, 640});
    AddCell('l', Trim(label));
    AddCell('r', rate.value_or(""));
    // The rouble amount fills the third cell and val the fourth.
    AddCell('r', rub);
    AddCell('r', val);
    AddRowEnd(Rtf());
}

} // namespace orv
