#pragma once
#include "Color.h"

#include <cstdint>
#include <string>

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of font styles, written like the platform's sets: {} or a | b.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(TFontStyle s) : bits_(std::uint8_t(s)) {}
    constexpr bool Contains(TFontStyle s) const { return bits_ & std::uint8_t(s); }
    constexpr TFontStyles operator|(TFontStyles o) const { return FromBits(bits_ | o.bits_); }
    constexpr std::uint8_t Bits() const { return bits_; }
    static constexpr TFontStyles FromBits(unsigned bits) { TFontStyles s; s.bits_ = std::uint8_t(bits & 15); return s; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    std::uint8_t bits_ = 0;
};
constexpr TFontStyles operator|(TFontStyle a, TFontStyle b) { return TFontStyles(a) | TFontStyles(b); }
using enum TFontStyle;

// A font description. Height > 0 is the height of the character cell
// (internal leading included), Height < 0 the em height; Size is in points at
// the font's PixelsPerInch, the two are kept in step.
class TFont {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style) { style_ = style; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    // Character set of the face; kept for the forms, the platform's fonts are Unicode.
    int Charset() const { return charset_; }
    void SetCharset(int charset) { charset_ = charset; }

    void Assign(const TFont& other) { *this = other; }
    friend bool operator==(const TFont&, const TFont&) = default;

private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    int pixelsPerInch_ = 96;
    int charset_ = 1;
};

enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot, psClear };
using enum TPenStyle;

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width < 1 ? 1 : width; }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style) { style_ = style; }
    friend bool operator==(const TPen&, const TPen&) = default;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

enum class TBrushStyle : std::uint8_t { bsSolid, bsClear };
using enum TBrushStyle;

class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; style_ = bsSolid; }
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style) { style_ = style; }
    friend bool operator==(const TBrush&, const TBrush&) = default;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};
