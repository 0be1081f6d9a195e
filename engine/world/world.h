#pragma once
// The world side of presentation: cameras, renderers, animation state,
// sound state and colliders with pointer events. All of it is state that
// tests drive and read headless; the drawing and sound layers read it.
//
// For the drawing layer: Camera::allCameras() (background colour, size,
// position), Renderer::DrawOrder() (SpriteRenderer: sprite, colour, flips,
// WorldCorners(); TextMesh: text and its settings; both: material,
// sorting layer), Animator state and ParticleSystem switches; install
// Camera::SetRenderHook for Camera::Render into render targets.
// For the sound layer: install an AudioOutput and read AudioSource state.
#include "engine/world/world_audio.h"
#include "engine/world/world_base.h"
#include "engine/world/world_camera.h"
#include "engine/world/world_physics.h"
#include "engine/world/world_render.h"
#include "engine/world/world_system.h"
