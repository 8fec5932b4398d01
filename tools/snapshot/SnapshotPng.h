#pragma once
// The picture's PNG: the image's pixels as they show (straight alpha), rows left unfiltered and
// compressed at zlib's fastest level. About a third of the time the image library's own writer
// takes (it tries every row filter on every row), for a file of about the same size.
#include <QImage>

#include <optional>
#include <string>

namespace skorvel::snapshot {

// The PNG file's bytes, or nothing when the image cannot be encoded.
std::optional<std::string> encodePng(const QImage& image);

}  // namespace skorvel::snapshot
