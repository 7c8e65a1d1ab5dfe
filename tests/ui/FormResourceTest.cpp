#include "platform/ui/Form.h"
#include "platform/ui/FormResource.h"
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
    EXPECT_EQ(object.Find("Caption")->AsString(), "Zakres od: 'x'");
    ASSERT_EQ(object.children.size(), 1u);
    EXPECT_EQ(object.children[0].Find("Left")->AsInt(), -3);
    EXPECT_DOUBLE_EQ(object.children[0].Find("Size")->AsReal(), 1.5);
    EXPECT_EQ(object.children[0].Find("Items")->items, (std::vector<std::string>{"8", "13"}));
    EXPECT_EQ(ParseFormText(WriteFormText(object)).children[0].properties, object.children[0].properties);
}

TEST(FormResource, RejectsUnknownPropertiesAndMalformedText)
{
    TForm form(nullptr);
    EXPECT_THROW(ReadFormText(form, "object F: TForm\n  Nonsense = 1\nend\n"), EReadError);
    EXPECT_THROW(ParseFormText("object F: TForm\n  Caption = 'open\nend\n"), EReadError);
    EXPECT_THROW(ParseFormText("object F TForm\nend\n"), EReadError);
}

TEST(MaskEdit, TextHasEveryPositionWithBlanksAsSpaces)
{
    TForm form(nullptr);
    auto* edit = NewComponent<TMaskEdit>(&form);
    edit->SetParent(&form);
    edit->SetEditMask("999 999999999;1;_");
    edit->SetText("590");
    EXPECT_EQ(edit->Text(), "590          ");
    edit->SetText("590 12");
    EXPECT_EQ(edit->Text(), "590 12       ");
    edit->SetText("590 123456789");
    EXPECT_EQ(edit->Text(), "590 123456789");
    edit->SetEditMask("99999;1;_");
    edit->SetText("");
    EXPECT_EQ(edit->Text(), "     ");
}
