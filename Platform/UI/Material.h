#pragma once
// Materials: a shape filled with a blur of what is already painted behind it, under a tint. The
// blur reads the pixels of the image being painted (a window's backing store, a snapshot, a kept
// picture of the frame); over a target it cannot read, the tint alone is drawn.
//   ui::materialFill(ui::RoundedRectangle(14), ui::Material::ultraThin)      // a card's fill
//   view.background(ui::materialFill(ui::Capsule(), ui::Material::thin, 0.6))
// The blurred backdrop is kept while the pixels behind (the frame grown by the blur's reach) stay
// the same, so a steady frame blurs nothing.
#include <cstdint>

#include "Platform/UI/Color.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/View.h"

namespace platform::ui {

enum class Material { ultraThin, thin, regular, thick };

struct MaterialLook {
  double blurRadius;  // points
  Color darkTint;     // over the blur in a dark colour scheme
  Color lightTint;    // and in a light one
};

// Ultra-thin to thick: the blur spreads wider and the tint grows denser.
inline constexpr MaterialLook kMaterialLooks[] = {
    {12, {0.10f, 0.10f, 0.11f, 0.30f}, {0.98f, 0.98f, 0.98f, 0.30f}},  // ultraThin
    {18, {0.10f, 0.10f, 0.11f, 0.45f}, {0.98f, 0.98f, 0.98f, 0.45f}},  // thin
    {26, {0.10f, 0.10f, 0.11f, 0.60f}, {0.98f, 0.98f, 0.98f, 0.60f}},  // regular
    {36, {0.10f, 0.10f, 0.11f, 0.75f}, {0.98f, 0.98f, 0.98f, 0.75f}},  // thick
};

const MaterialLook& materialLook(Material material);
// How far past a material's frame the pixels it blurs reach (points).
double materialReach(Material material);

// `shape` filled with the material at `opacity`, filling what it is offered.
View materialFill(const Shape& shape, Material material, double opacity = 1);
// A rectangle of the material.
View MaterialFill(Material material, double opacity = 1);

// How many backdrops have been blurred, in this process (tests).
std::uint64_t materialBlursMade();

}  // namespace platform::ui
