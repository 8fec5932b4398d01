#pragma once
// CPU blurs for shadows, glows and blurred layers (three box passes approximate a Gaussian).
#include <QImage>
#include <cstdint>

#include "Platform/UI/Color.h"

namespace platform::ui {

// Blurs an ARGB32 (premultiplied) image in place with standard deviation about `radius` / 2.
void gaussianBlur(QImage& image, double radius);
// The blurred silhouette of `image`'s alpha, filled with `color`.
QImage shadowImage(const QImage& image, double radius, Color color);
// How many shadow images have been made, in this process (tests).
std::uint64_t shadowImagesMade();

}  // namespace platform::ui
