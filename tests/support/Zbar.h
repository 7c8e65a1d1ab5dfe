#pragma once
// The independent decoder of the tests: zbarimg on PNG renderings.
#include <QImage>

#include <optional>
#include <string>
#include <vector>

// Whether zbarimg can be run.
bool ZbarAvailable();
// The data zbarimg reads from the image (saved as PNG with a white margin of
// the given width around it), with extra options such as "-Si25.enable";
// nothing when it reads no symbol.
std::optional<std::string> ZbarDecode(const QImage& image, const std::vector<std::string>& options = {},
                                      int margin = 40);
// Every symbol zbarimg finds in the image, one data text each, in its order.
std::vector<std::string> ZbarDecodeAll(const QImage& image, const std::vector<std::string>& options = {},
                                       int margin = 40);
