#pragma once
// The chat views' own pictures: those the asset folder has, by name, and the rest drawn once with
// the painter and kept.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <vector>

namespace gfx {
class Painter;
}

namespace zt {

class ChatPictures {
public:
    // A grey head-and-shoulders figure: the head of a sender without a picture of his own.
    static gfx::PictureRef defaultHead();
    // The picture placeholder while a picture downloads or when it failed.
    static gfx::PictureRef imagePlaceholder();
    // Sound waves pointing left (received) or right (own); `step` 0..2 lights 1..3 arcs.
    static gfx::PictureRef voiceWaves(bool sender, int step);
    static gfx::PictureRef microphone(double side);
    static gfx::PictureRef faceDelete();
    // The input bar's buttons.
    static gfx::PictureRef voiceButton();
    static gfx::PictureRef keyboardButton();
    static gfx::PictureRef faceButton();
    static gfx::PictureRef moreButton();
    // The more panel's entries.
    static gfx::PictureRef photoEntry();
    static gfx::PictureRef cameraEntry();
    static gfx::PictureRef locationEntry();
    static gfx::PictureRef audioCallEntry();
    static gfx::PictureRef videoCallEntry();
    // A red circle with a white "!".
    static gfx::PictureRef resend();
    // A drawn map tile with a pin in its middle.
    static gfx::PictureRef mapTile(double width, double height);
    // A video's play mark: a dark disc with a white triangle.
    static gfx::PictureRef playMark(double side);

    // Fills the polygon through the points.
    static void fillPolygon(gfx::Painter& painter, const std::vector<gfx::Point>& points, gfx::Color color);
};

}  // namespace zt
