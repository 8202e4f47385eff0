#pragma once

namespace kp {

/// What a diagram root needs of the control that holds it: room. The root grows its host when
/// the diagram needs more than the host gives it, and takes the size an old file stored. The
/// document layer's host panel implements it; a root without a host sizes itself.
class RootHost {
public:
    virtual ~RootHost() = default;
    /// Makes the room inside the host's frame `width` pixels wide (the root follows).
    virtual void SetInnerWidth(int width) = 0;
    /// Makes the room inside the host's frame `height` pixels high (the root follows).
    virtual void SetInnerHeight(int height) = 0;
    /// The view now shows the diagram at another scale (the root's InsertBand tells how far
    /// the pointer's reach in diagram pixels grows).
    virtual void ViewScaleChanged() {}
};

}  // namespace kp
