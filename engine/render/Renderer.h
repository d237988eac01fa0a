#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/CanvasMapping.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class Camera;
class Drawable;

// Draws the world once per frame, after LateUpdate: the world elements through the main camera,
// then the canvas elements on top. The canvas is letterboxed into the backend's output; it is
// cleared to the clear colour, the bars around it to a darker shade of it. The renderer keeps
// the pixels of every texture, so a new backend is filled with them again.
class Renderer final : public Subsystem {
 public:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer() override;

  RenderBackend& backend() { return *backend_; }
  const RenderBackend& backend() const { return *backend_; }
  // Swaps the output (a window opened after the world was built); elements stay registered.
  void SetBackend(std::unique_ptr<RenderBackend> backend);

  Color clearColor() const { return clearColor_; }
  void SetClearColor(Color color) { clearColor_ = color; }
  Color barColor() const;

  TextureId CreateTexture(Image image);
  void UpdateTexture(TextureId id, Image image);
  void DestroyTexture(TextureId id);
  // The pixels of a texture, or null.
  const Image* textureImage(TextureId id) const;

  // Drawables register themselves while they are active and enabled. Registering twice keeps
  // one entry.
  void Register(Drawable& drawable);
  void Unregister(Drawable& drawable);
  bool IsRegistered(const Drawable& drawable) const;
  std::size_t registeredCount() const { return drawables_.size() - holes_; }

  void RegisterCamera(Camera& camera);
  void UnregisterCamera(Camera& camera);
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

  // The sprites every drawable may use; filled when the atlas is built.
  SpriteAtlas& atlas() { return atlas_; }
  const SpriteAtlas& atlas() const { return atlas_; }

  // The canvas placement used by the last frame drawn.
  const CanvasMapping& mapping() const { return mapping_; }

  // Off: frames still begin and end on the backend (and the canvas placement is kept for
  // input), but nothing is sorted or drawn (drawables get SkipDraw instead), and an atlas built meanwhile is
  // left unpainted. A headless run turns it off before building anything; a window or a test that reads the
  // backend's draws leaves it on.
  bool drawing() const { return drawing_; }
  void SetDrawing(bool drawing) { drawing_ = drawing; }

  void Render(World& world) override;

 private:
  std::unique_ptr<RenderBackend> backend_;
  Color clearColor_ = Color{0.0f, 0.0f, 0.0f, 1.0f};
  CanvasMapping mapping_;
  // Compacts the list; nothing may walk it meanwhile.
  void CloseHoles();

  // In registration order; an unregistered drawable leaves a null until the next compaction.
  std::vector<Drawable*> drawables_;
  std::size_t holes_ = 0;
  bool walking_ = false;              // Render is going through drawables_
  std::vector<Drawable*> drawOrder_;  // reused each frame
  std::vector<Camera*> cameras_;
  std::map<TextureId, Image> textures_;
  SpriteAtlas atlas_;
  TextureId lastTextureId_ = 0;
  bool drawing_ = true;
};

}  // namespace engine
