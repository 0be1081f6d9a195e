#pragma once
// The user interface: rect transforms and canvases (ui_rect.h), events and
// the UI event system (ui_events.h), widgets (ui_widgets.h) and layouts
// (ui_layout.h).
//
// Ownership notes for the drawing layer: UISystem::CanvasesInDrawOrder()
// gives the canvases that draw on their own, back to front, and
// GraphicsInDrawingOrder(canvas) their graphics, back to front, each with its
// screen corners, final colour and clip. Details come from the graphic
// itself: Image (activeSprite, type, fill), RawImage (texture, uvRect), Text
// (text, fontSize, bold, alignment, richText, strikethrough...) and a Shadow
// or Outline component on the same object.
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_widgets.h"
