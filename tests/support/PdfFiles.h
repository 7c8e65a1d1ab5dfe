#pragma once
// Reading back what a print wrote: the text of a PDF file's pages
// (pdftotext), a page as an image (pdftoppm), and the files in a folder.
#include <QImage>
#include <QRectF>

#include <string>
#include <vector>

// The text of each page of a PDF file, trimmed; empty when it cannot be read.
std::vector<std::string> PdfPageTexts(const std::string& path);
// The text of an area of a page (counted from 1), given in pixels of the page
// rendered at dpi pixels per inch: the characters that stand in it, trimmed.
std::string PdfAreaText(const std::string& path, int page, int dpi, const QRect& area);
// The words of a page with their boxes, in points from the page's top left.
struct PdfWord {
    std::string text;
    QRectF box;
};
std::vector<PdfWord> PdfPageWords(const std::string& path, int page);
// Page (counted from 1) of a PDF file rendered at dpi pixels per inch; a
// null image when it cannot be rendered.
QImage PdfPageImage(const std::string& path, int page, int dpi);
std::string FileBytes(const std::string& path);
// The names in a folder, dot files included.
std::vector<std::string> FolderEntries(const std::string& folder);
