/*
 * Draws one SWF bitmap as a textured quad of its own, outside the engine's batching. AddImage sets
 * up texture, size, anchor and program, and until it has stored an image draw returns at once.
 * Each draw collects the multipliers and add terms of the node's chain through TraverseColor, puts
 * the product into the vertex colours and the sum into a shader uniform. All early returns come
 * before the matrix push, so push and pop stay paired.
 */
#include "SpriteAniSwf_NodeImage.h"

#include <GLES2/gl2.h>

#include "DovraAssert.h"
#include "ShaderForSwfManager.h"
#include "SpriteAniSwf_Image.h"
#include "SwfShader.h"
#include "engine/base/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/Texture2D.h"

namespace {

// A colour product as a vertex colour byte: a negative (or NaN) product gives
// 0, any other its low 8 bits. Every float from 2^32 on is a multiple of 256.
uint8_t ColorByte(float value) {
  // Written as a negated test because a NaN fails every comparison and so ends here too.
  if (!(value > 0.0f)) return 0;
  if (value >= 4294967296.0f) return 0;
  // The product wraps and does not saturate: 255 * 1.5 = 382.5 becomes 382, and its low 8 bits are
  // 126.
  return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
}

}  // namespace

SpriteAniSwf_NodeImage::SpriteAniSwf_NodeImage(SwfTag_Character const* tag, SwfAni* owner)
    : SpriteAniSwf_Node(tag, kImage, owner) {}

bool SpriteAniSwf_NodeImage::Init() { return engine::Sprite::init(); }

void SpriteAniSwf_NodeImage::AddImage(SwfImage* image) {
  if (image == nullptr) return;
  image_ = image;
  initWithTexture(static_cast<SpriteAniSwf_Image*>(image)->texture());
  engine::Size const& size = getContentSize();
  SetOriginalSize(size.width, size.height);
  setAnchorPoint(engine::Point(0.0f, 1.0f));
  // A type without a shader leaves the sprite with the program it already has.
  SwfShader* shader = CSingleton<ShaderForSwfManager>::Get()->GetShader(image->type());
  if (shader != nullptr) setShaderProgram(shader);
}

void SpriteAniSwf_NodeImage::AddSwfNode(unsigned int, SwfNode*) { DOVRA_ASSERT_BOX(); }

// Must run after program->use(), since a GL uniform goes to the program in use. The bytes become
// fractions, so 51 gives 0.2. A program that is no SwfShader, or has no such uniform, draws
// without the add terms.
void SpriteAniSwf_NodeImage::SetAddColorToShader(SwfColorAddParam const& add) {
  auto* shader = dynamic_cast<SwfShader*>(getShaderProgram());
  if (shader == nullptr) return;
  int location = shader->GetUniformAddColor();
  if (location == -1) return;
  shader->setUniformLocationWith4f(location, add.red / 255.0f, add.green / 255.0f, add.blue / 255.0f,
                                   add.alpha / 255.0f);
}

void SpriteAniSwf_NodeImage::draw() {
  if (image_ == nullptr) return;
  auto* image = static_cast<SpriteAniSwf_Image*>(image_);

  SwfColorMultParam color(1.0f, 1.0f, 1.0f, 1.0f);
  SwfColorAddParam add(0, 0, 0, 0);
  TraverseColor(color, add);
  engine::Color4B vertex_color(ColorByte(color_.r * color.red), ColorByte(color_.g * color.green),
                               ColorByte(color_.b * color.blue), ColorByte(opacity_ * color.alpha));

  engine::GLProgram* program = getShaderProgram();
  if (program == nullptr) {
    DOVRA_ASSERT_BOX();
    return;
  }
  if (!program->isLinked()) return;  // built without a context, or for a lost one
  // Names first: an upload binds on unit 0.
  unsigned int texture_name = 0;
  if (texture_ != nullptr) {
    texture_name = texture_->getName();
    if (texture_name == 0) return;  // no pixels in this context
  }
  unsigned int alpha_name = image->texture2() != nullptr ? image->texture2()->getName() : 0;

  // Quads the engine batched so far go first, so the drawing order holds.
  engine::QuadBatcher::getInstance().flush();

  engine::MatrixStack& model_view = engine::MatrixStack::modelView();
  model_view.push();
  // The bitmap hangs below the node's origin, its top-left corner there.
  engine::Point const& anchor = getAnchorPointInPoints();
  // With anchor (0, 1) a bitmap 64 points high has its anchor at (0, 64), so the quad moves down
  // to span y from -64 to 0.
  model_view.translate(-anchor.x, -anchor.y, 0.0f);

  // The built-in uniforms follow the translate, so that they carry the moved matrix.
  program->use();
  program->setUniformsForBuiltins();
  engine::GLStateCache::blendFunc(blendFunc_.src, blendFunc_.dst);
  engine::GLStateCache::bindTexture2D(texture_name);
  // Unit 1 is bound by direct GL calls, past the state cache, so unit 0 is made active again for
  // the code that follows.
  if (alpha_name != 0) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, alpha_name);
    glActiveTexture(GL_TEXTURE0);
  }
  engine::GLStateCache::enableVertexAttribs(engine::GLStateCache::VertexAttribPosColorTex);

  quad_.bl.colors = quad_.br.colors = quad_.tl.colors = quad_.tr.colors = vertex_color;
  SetAddColorToShader(add);

  // With no array buffer bound, GL takes the pointers below as addresses in client memory; with
  // one bound they would count as offsets into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  constexpr GLsizei kStride = sizeof(engine::V3F_C4B_T2F);
  glVertexAttribPointer(engine::GLProgram::VertexAttribPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                        &quad_.bl.vertices);
  glVertexAttribPointer(engine::GLProgram::VertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        &quad_.bl.colors);
  glVertexAttribPointer(engine::GLProgram::VertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                        &quad_.bl.texCoords);
  // The strip takes the four corners in the order in which quad_ stores them, starting at bl.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

  if (alpha_name != 0) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  model_view.pop();
  engine::Director::getInstance()->addDrawCalls(1);
}
