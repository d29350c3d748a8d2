#include "platform/text/picture.h"

#include <gtest/gtest.h>

using namespace vz::text;

namespace {
Decimal d(const char* text) { return Decimal::parse(text).value(); }
QString q(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

TEST(Picture, ParsesFunctionsAndTemplate)
{
    struct Case {
        const char* text;
        const char* tmpl;
        bool european, insert, upper, clear, scroll;
        int scrollWidth;
    };
    const Case cases[] = {
        {"@E 999,999.99", "999,999.99", true, false, false, false, false, 0},
        {"@E999,999,999.99", "999,999,999.99", true, false, false, false, false, 0},
        {"@R 99999-999", "99999-999", false, true, false, false, false, 0},
        {"@!", "", false, false, true, false, false, 0},
        {"@K 99999", "99999", false, false, false, true, false, 0},
        {"@K", "", false, false, false, true, false, 0},
        {"@S!", "", false, false, true, false, true, 0},
        {"@S30", "", false, false, false, false, true, 30},
        {"99", "99", false, false, false, false, false, 0},
        {"999,999,999,999.99", "999,999,999,999.99", false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Picture p(QString::fromLatin1(c.text));
        EXPECT_EQ(p.templateText(), c.tmpl);
        EXPECT_EQ(p.european(), c.european);
        EXPECT_EQ(p.insertsLiterals(), c.insert);
        EXPECT_EQ(p.upperCase(), c.upper);
        EXPECT_EQ(p.clearsOnFirstKey(), c.clear);
        EXPECT_EQ(p.scrolls(), c.scroll);
        EXPECT_EQ(p.scrollWidth(), c.scrollWidth);
    }
}

TEST(Picture, FormatsAmounts)
{
    struct Case {
        const char* picture;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        // every amount picture of the screens and books, with its width
        {"@E 99,999,999.99", "1234.5", "     1.234,50"},
        {"@E 99,999,999.99", "0", "         0,00"},
        {"@E 99,999,999.99", "0.05", "         0,05"},
        {"@E 99,999,999.99", "-0.05", "        -0,05"},
        {"@E 99,999,999.99", "-1234.5", "    -1.234,50"},
        {"@E 99,999,999.99", "-123.456", "      -123,46"},
        {"@E 99,999,999.99", "-1234567.8", "-1.234.567,80"},
        {"@E 99,999,999.99", "99999999.99", "99.999.999,99"},
        {"@E 99,999,999.99", "99999999.995", "*************"},
        {"@E 99,999,999.99", "100000000", "*************"},
        {"@E 99,999,999.99", "-12345678", "*************"}, // no room for the sign
        {"@E 999,999.99", "999999.99", "999.999,99"},
        {"@E 999,999.99", "1000000", "**********"},
        {"@E 999,999.99", "-5", "     -5,00"},
        {"@E 999,999.99", "123", "    123,00"},
        {"@E 999,999,999.99", "1234567.89", "  1.234.567,89"},
        {"@E999,999,999.99", "1234567.89", "  1.234.567,89"},
        {"@E 9999,999,999.99", "1234567890.12", "1234.567.890,12"},
        {"@E9999,999,999.99", "12345.6", "      12.345,60"},
        {"@E 99999,999,999.99", "12345678901.23", "12345.678.901,23"},
        {"@E 99999,999,999.99", "-1000", "       -1.000,00"},
        {"@E 9,999,999,999.99", "1234567890.12", "1.234.567.890,12"},
        {"@E 9,999,999,999.99", "999", "          999,00"},
        {"@E 9,999,999.99", "50", "       50,00"},
        {"@E 9,999,999.99", "0.005", "        0,01"},
        {"@E 9,999,999.99", "-0.005", "       -0,01"},
        {"@E 9,999,999.99", "-0.004", "        0,00"}, // rounds to zero: no sign
        // plain templates: comma thousands, point decimals
        {"999,999,999,999.99", "1234.5", "          1,234.50"},
        {"999,999,999,999.99", "-1234.5", "         -1,234.50"},
        {"999,999,999,999.99", "0", "              0.00"},
        {"99999", "12", "   12"},
        {"99999", "0", "    0"},
        {"99999", "-12", "  -12"},
        {"99999", "123456", "*****"},
        {"99999", "7.5", "    8"},
        {"999", "7", "  7"},
        {"9999", "12345", "****"},
        {"99", "99", "99"},
        {"9,999,999 bytes", "123456", "  123,456 bytes"},
        {".99", "0.5", ".50"}, // no integer places: no leading zero
        {".99", "-0.5", "***"},  // and no room for the sign
        {"99.99%", "12.5", "12.50%"},
        {"9.9.9", "1.23", "1.2.3"}, // a second point is a literal
        {"@K 99999", "42", "   42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.value);
        const QString shown = Picture(QString::fromLatin1(c.picture)).formatNumber(d(c.value));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    }
}

TEST(Picture, NumbersWithoutTemplate)
{
    EXPECT_EQ(Picture().formatNumber(d("12.50")), "12.50");
    EXPECT_EQ(Picture(u"@E").formatNumber(d("-12.50")), "-12,50");
}

TEST(Picture, FormatsTexts)
{
    struct Case {
        const char* picture;
        const char* value; // UTF-8
        const char* shown;
    };
    const Case cases[] = {
        {"@R 99999-999", "12345678", "12345-678"},
        {"@R 99.999.999/9999-99", "12345678000190", "12.345.678/0001-90"},
        {"@R 99999-999", "123", "123  -   "},
        {"@!", "razão social ç", "RAZÃO SOCIAL Ç"},
        {"@!", "micro µ", "MICRO µ"}, // no storable capital: kept
        {"@S!", "1-3,5 abc", "1-3,5 ABC"},
        {"99", "07", "07"},
        {"999", "1234", "123"},
        {"!XX", "abc", "Abc"},
        {"99-99", "1234", "12-4 "}, // without @R the literal stands in place of the "3"
        {"", "Açúcar", "Açúcar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(Picture(QString::fromLatin1(c.picture)).formatText(q(c.value)), q(c.shown));
    }
}

TEST(Picture, FormatsDates)
{
    const Picture none;
    EXPECT_EQ(none.formatDate(*Date::fromYmd(2024, 3, 9)), "09/03/2024");
    EXPECT_EQ(none.formatDate(Date()), "  /  /    ");
}

TEST(PictureInput, AmountFieldMask)
{
    const Picture p(u"@E 999,999.99");
    const EditMask mask = p.editMask(FieldKind::Number);
    EXPECT_EQ(mask.width(), 10);
    EXPECT_EQ(mask.blank(), "   .   ,  ");
    EXPECT_EQ(mask.decimalPosition(), 7);
    EXPECT_FALSE(mask.isEditable(3));
    EXPECT_TRUE(mask.isEditable(4));
    EXPECT_EQ(mask.nextEditable(3), 4);
    EXPECT_EQ(mask.previousEditable(7), 6);
    EXPECT_EQ(mask.nextEditable(10), 10);
    EXPECT_EQ(mask.accept(0, u'5'), QChar(u'5'));
    EXPECT_EQ(mask.accept(0, u'-'), QChar(u'-'));
    EXPECT_FALSE(mask.accept(0, u'a'));
    EXPECT_FALSE(mask.accept(3, u'5'));
    EXPECT_EQ(p.editText(d("1234.5")), "  1.234,50");
}

TEST(PictureInput, ParsesEditedNumbersBackToCents)
{
    struct Case {
        const char* picture;
        const char* edited;
        std::int64_t cents;
        bool valid;
    };
    const Case cases[] = {
        {"@E 999,999.99", "  1.234,56", 123456, true},
        {"@E 999,999.99", "      0,05", 5, true},
        {"@E 999,999.99", "     -5,00", -500, true},
        {"@E 999,999.99", "   -123,00", -12300, true}, // sign on a separator position
        {"@E 999,999.99", "  12   ,5 ", 1250, true},
        {"@E 999,999.99", "          ", 0, true},
        {"@E 999,999.99", "999.999,99", 99999999, true},
        {"@E 999,999.99", "  1.2a4,56", 0, false},
        {"@E 999,999.99", "  -1-23,00", 0, false},
        {"@E 999,999.99", "**********", 0, false},
        {"@E 9,999,999.99", "  -50.000,00", -5000000, true},
        {"999,999,999,999.99", "          1,234.50", 123450, true},
        {"@K 99999", "  123", 12300, true},
        {"999", "  7", 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " [" + c.edited + "]");
        const auto parsed = Picture(QString::fromLatin1(c.picture)).parseNumber(QString::fromLatin1(c.edited));
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->cents(), c.cents);
        }
    }
}

TEST(PictureInput, EveryAmountSurvivesDisplayAndParse)
{
    const char* pictures[] = {"@E 99,999,999.99", "@E 999,999.99", "@E 9999,999,999.99", "@E 9,999,999,999.99",
                              "999,999,999,999.99"};
    const char* values[] = {"0", "0.01", "-0.01", "0.99", "-0.5", "1", "-7", "999.99", "1000", "-1000", "123456.78",
                            "-99999.99"};
    for (const char* pic : pictures) {
        const Picture p(QString::fromLatin1(pic));
        for (const char* value : values) {
            SCOPED_TRACE(std::string(pic) + " " + value);
            const auto back = p.parseNumber(p.editText(d(value)));
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, d(value));
        }
    }
}

TEST(PictureInput, NumberFieldWithoutTemplateUsesTheFieldSize)
{
    const Picture none;
    const EditMask mask = none.editMask(FieldKind::Number, 6, 2);
    EXPECT_EQ(mask.width(), 6);
    EXPECT_EQ(mask.decimalPosition(), 3);
    EXPECT_EQ(none.editText(d("12.5"), 6, 2), " 12.50");
    EXPECT_EQ(none.parseNumber(u" 12.50"), d("12.5"));
    EXPECT_EQ(none.parseNumber(u"12.5  "), d("12.5"));
    EXPECT_EQ(none.editMask(FieldKind::Number, 6).blank(), "      ");
}

TEST(PictureInput, RTemplatesShowSeparatorsAndStoreDigits)
{
    struct Case {
        const char* picture;
        const char* stored;
        const char* edited;
        const char* blank;
    };
    const Case cases[] = {
        {"@R 99999-999", "12345678", "12345-678", "     -   "},
        {"@R 99.999.999/9999-99", "12345678000190", "12.345.678/0001-90", "  .   .   /    -  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const Picture p(QString::fromLatin1(c.picture));
        const EditMask mask = p.editMask(FieldKind::Text, static_cast<int>(strlen(c.stored)));
        EXPECT_EQ(mask.blank(), c.blank);
        EXPECT_EQ(p.editText(QString::fromLatin1(c.stored)), c.edited);
        EXPECT_EQ(p.parseText(QString::fromLatin1(c.edited)), c.stored);
        for (int i = 0; i < mask.width(); ++i) {
            const bool separator = mask.blank()[i] != u' ';
            EXPECT_EQ(mask.isEditable(i), !separator) << i;
            EXPECT_EQ(mask.accept(i, u'4').has_value(), !separator) << i;
            EXPECT_FALSE(mask.accept(i, u'x').has_value()) << i;
        }
    }
    // A half-typed postcode keeps its blanks where digits are missing.
    EXPECT_EQ(Picture(u"@R 99999-999").parseText(u"123  -   "), "123     ");
}

TEST(PictureInput, TextFieldsAcceptAndCapitalise)
{
    const Picture upper(u"@!");
    const EditMask name = upper.editMask(FieldKind::Text, 50);
    EXPECT_EQ(name.width(), 50);
    EXPECT_EQ(name.accept(0, u'ç'), QChar(u'Ç'));
    EXPECT_EQ(name.accept(49, u'a'), QChar(u'A'));
    EXPECT_EQ(name.accept(1, u'µ'), QChar(u'µ'));
    EXPECT_FALSE(name.accept(1, QChar(0x2192))); // no byte in the tables for it
    EXPECT_FALSE(name.accept(50, u'a'));
    EXPECT_EQ(upper.parseText(q("razão")), q("RAZÃO"));
    EXPECT_EQ(upper.editText(u"abc", 5), "abc  ");

    const Picture pages(u"@S!");
    EXPECT_EQ(pages.editMask(FieldKind::Text, 30).width(), 30);
    EXPECT_EQ(pages.editMask(FieldKind::Text, 30).accept(0, u'x'), QChar(u'X'));

    const Picture code(u"999");
    const EditMask codeMask = code.editMask(FieldKind::Text, 3);
    EXPECT_EQ(codeMask.width(), 3);
    EXPECT_FALSE(codeMask.accept(0, u'a'));
    EXPECT_FALSE(codeMask.accept(0, u'-'));
    EXPECT_EQ(codeMask.accept(2, u'9'), QChar(u'9'));
    EXPECT_EQ(code.parseText(u"007"), "007");

    const EditMask mixed = Picture(u"AN#X").editMask(FieldKind::Text);
    EXPECT_FALSE(mixed.accept(0, u'1'));
    EXPECT_TRUE(mixed.accept(0, u'é'));
    EXPECT_TRUE(mixed.accept(1, u'1'));
    EXPECT_FALSE(mixed.accept(1, u'-'));
    EXPECT_TRUE(mixed.accept(2, u'-'));
    EXPECT_TRUE(mixed.accept(3, u'%'));
    EXPECT_FALSE(mixed.accept(3, QChar(u'\t')));
}

TEST(PictureInput, DateFields)
{
    const Picture none;
    const EditMask mask = none.editMask(FieldKind::Date);
    EXPECT_EQ(mask.width(), 10);
    EXPECT_EQ(mask.blank(), "  /  /    ");
    EXPECT_FALSE(mask.isEditable(2));
    EXPECT_FALSE(mask.isEditable(5));
    EXPECT_FALSE(mask.accept(0, u'/'));
    EXPECT_EQ(none.editText(Date()), "  /  /    ");
    EXPECT_EQ(none.editText(*Date::fromYmd(1985, 7, 4)), "04/07/1985");
    EXPECT_EQ(none.parseDate(u"04/07/85  "), Date::fromYmd(1985, 7, 4));
    EXPECT_EQ(none.parseDate(u"  /  /    "), Date());
    EXPECT_FALSE(none.parseDate(u"31/06/2024").has_value());
}
