/*
 * Checks the text form of a form description in both directions: text is parsed into a tree of
 * objects with typed values, written back, or applied to a live TForm. Bad syntax, unknown
 * properties and values of the wrong kind must end in EReadError. The last test covers the text of
 * a masked edit.
 */
#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
#include "platform/ui/Registration.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

TEST(FormResource, ParsesAndWritesBackTheSameObject)
{
    const char* text =
        "object F: TForm\n"
        "  Caption = 'Zakres od: ''x'''\n"
        "  ClientWidth = 360\n"
        "  Font.Style = [fsBold]\n"
        "  object L: TLabel\n"
        "    Left = -3\n"
        "    Size = 1.5\n"
        "    Items = ('8' '13')\n"
        "  end\n"
        "end\n";
    const FormObject object = ParseFormText(text);
    EXPECT_EQ(object.name, "F");
    // A doubled quote inside a quoted string stands for a single one.
    EXPECT_EQ(object.Find("Caption")->AsString(), "Zakres od: 'x'");
    ASSERT_EQ(object.children.size(), 1u);
    EXPECT_EQ(object.children[0].Find("Left")->AsInt(), -3);
    EXPECT_DOUBLE_EQ(object.children[0].Find("Size")->AsReal(), 1.5);
    EXPECT_EQ(object.children[0].Find("Items")->items, (std::vector<std::string>{"8", "13"}));
    // The written text is parsed again and the values compared, so its layout is free to differ
    // from the source.
    EXPECT_EQ(ParseFormText(WriteFormText(object)).children[0].properties, object.children[0].properties);
}

TEST(FormResource, RejectsUnknownPropertiesAndMalformedText)
{
    TForm form(nullptr);
    EXPECT_THROW(ReadFormText(form, "object F: TForm\n  Nonsense = 1\nend\n"), EReadError);
    EXPECT_THROW(ParseFormText("object F: TForm\n  Caption = 'open\nend\n"), EReadError);
    EXPECT_THROW(ParseFormText("object F TForm\nend\n"), EReadError);
}

TEST(FormResource, FontStylesAndEnumerationsReadAndWriteByTheirIdentifiers)
{
    // Four style bits give 16 combinations, from the empty set to all styles.
    for (unsigned bits = 0; bits < 16; ++bits) {
        const TFontStyles styles = TFontStyles::FromBits(bits);
        EXPECT_EQ(FontStylesFromValue(FontStylesToValue(styles)), styles) << bits;
    }
    EXPECT_EQ(FontStylesToValue(fsBold | fsStrikeOut).items, (std::vector<std::string>{"fsBold", "fsStrikeOut"}));
    // An unknown name in the set, a bare identifier and a number: a single valid style is still
    // refused when it is not a set.
    for (const FormValue& bad : {FormValue::SetOf({"fsBold", "fsHeavy"}), FormValue::Ident("fsBold"), FormValue::Int(1)})
        EXPECT_THROW(FontStylesFromValue(bad), EReadError);

    TForm form(nullptr);
    EXPECT_NO_THROW(ReadFormText(form, "object F: TForm\n  BorderStyle = bsDialog\nend\n"));
    EXPECT_EQ(form.BorderStyle(), TFormBorderStyle::bsDialog);
    for (const char* value : {"bsRound", "3", "'bsDialog'"})
        EXPECT_THROW(ReadFormText(form, std::string("object F: TForm\n  BorderStyle = ") + value + "\nend\n"), EReadError)
            << value;
}

TEST(MaskEdit, TextHasEveryPositionWithBlanksAsSpaces)
{
    TForm form(nullptr);
    auto* edit = NewComponent<TMaskEdit>(&form);
    edit->SetParent(&form);
    edit->SetEditMask("999 999999999;1;_");
    edit->SetText("590");
    // The mask has 3 + 1 + 9 = 13 positions, so "590" is followed by ten spaces.
    EXPECT_EQ(edit->Text(), "590          ");
    edit->SetText("590 12");
    EXPECT_EQ(edit->Text(), "590 12       ");
    edit->SetText("590 123456789");
    EXPECT_EQ(edit->Text(), "590 123456789");
    edit->SetEditMask("99999;1;_");
    edit->SetText("");
    EXPECT_EQ(edit->Text(), "     ");
}
