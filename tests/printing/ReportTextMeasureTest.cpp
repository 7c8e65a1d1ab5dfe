// The texts of the report's labels measured, inked and put into glyphs
// from a font's table of characters come out exactly as the toolkit's own
// shaping gives them: every text the report prints, in the fonts it prints
// them in, on the screen and at printers' resolutions.
#include "ReportFormSupport.h"
#include "platform/graphics/PainterDevice.h"

#include <QFontMetrics>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using FontKey = std::tuple<std::string, int, int, TColor>;

FontKey KeyOf(const TFont& font)
{
    return {font.Name(), font.Height(), int(font.Style().Bits()), font.Color()};
}

// What the table gives for the text against the toolkit's own shaping;
// empty when they agree.
std::string Differences(TextFont& font, const std::string& text)
{
    // A shape is the toolkit's: its measure from the font's metrics, its
    // glyphs and ink from a layout of the text.
    TextShape shape;
    shape.text = QString::fromStdString(text);
    shape.advance = QFontMetrics(font.QtFont()).horizontalAdvance(shape.text);
    std::string found;
    if (font.Advance(text) != shape.advance)
        found += " advance " + std::to_string(font.Advance(text)) + " against " + std::to_string(shape.advance);
    const TRect ink = font.Ink(text);
    const TRect expected = font.InkOf(shape);
    if (ink.Left != expected.Left || ink.Top != expected.Top || ink.Right != expected.Right ||
        ink.Bottom != expected.Bottom)
        found += " ink";
    if (font.Tabled(text)) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        font.AppendGlyphs(text, QPointF(0, 0), indexes, positions);
        const std::vector<QGlyphRun>& runs = font.GlyphsOf(shape);
        if (runs.size() != 1 || runs[0].rawFont() != font.TableFont() || runs[0].glyphIndexes() != indexes ||
            runs[0].positions() != positions)
            found += " glyphs";
    }
    return found;
}

class ReportTextMeasure : public ReportFormTest {};

TEST_F(ReportTextMeasure, TheTableGivesEveryTextOfTheReportAsTheToolkitShapesIt)
{
    // Entries of every kind, some with Polish letters, which the table does
    // not hold: those are shaped as ever.
    std::vector<std::string> entries;
    for (int i : {0, 1, 7, 42, 999, 12345, 99999}) {
        entries.push_back(Ean8Entry(i % 10000));
        entries.push_back(Ean13Entry(i));
        entries.push_back(Itf14Entry(i));
        entries.push_back(Code18Entry(i));
        entries.push_back(VariableQuantityEntry(i % 100));
    }
    for (const char* written : {"Łódź 590 1234", "ąęśćżźńół 12.5", "Zażółć gęślą jaźń", "5 9 0  1.2"})
        entries.push_back(written);
    SetList(entries);
    SetSymbols(true);

    constexpr int kEntries = 100001;
    for (int dpi : {96, 300, 600, 1200}) {
        SCOPED_TRACE("dpi " + std::to_string(dpi));
        const std::unique_ptr<TQRPrinter> printer = Build(dpi);
        // Every text the pages hold, by the font it is written in.
        std::map<FontKey, std::pair<TFont, std::set<std::string>>> texts;
        for (int page = 1; page <= printer->PageCount(); ++page) {
            RecordingDevice device(printer->DpiX(), printer->DpiY());
            printer->ReplayPage(page, device);
            for (const RecordingDevice::Operation& op : device.Texts()) {
                auto& [font, set] = texts[KeyOf(op.font)];
                font = op.font;
                set.insert(op.text);
            }
        }
        // Then what a list of 100 001 entries adds: its running numbers, its
        // pages' numbers and the dates of the page heads, in their fonts.
        for (auto& [key, fontAndTexts] : texts) {
            auto& [font, set] = fontAndTexts;
            if (set.contains("1.") || set.contains("10."))
                for (int n = 1; n <= kEntries; ++n)
                    set.insert(std::to_string(n) + ".");
            if (set.contains("Strona: 1"))
                for (int n = 1; n <= kEntries / 30 + 1; ++n)
                    set.insert("Strona: " + std::to_string(n));
            if (std::any_of(set.begin(), set.end(), [](const std::string& t) { return t.size() == 10 && t[2] == '.'; }))
                for (const char* date : {"01.01.2000", "19.12.2026", "31.08.1999"})
                    set.insert(date);
            // Every font that prints texts of the table's characters has one.
            if (std::any_of(set.begin(), set.end(), [](const std::string& t) {
                    return !t.empty() && t.find_first_not_of("0123456789 .") == std::string::npos;
                })) {
                EXPECT_TRUE(TextFontFor(font).HasTable()) << font.Name() << " " << font.Height();
            }
            for (const std::string& text : set) {
                const std::string found = Differences(TextFontFor(font), text);
                EXPECT_EQ(found, "") << '"' << text << "\" in " << font.Name() << " " << font.Height();
            }
        }
    }
}

} // namespace
