/*
 * Mirrors one text onto another every frame, writing the enabled state and the colour only when
 * they differ.
 */
#include "presentation/hud/TextShadow.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace Flankfall {

void TextShadow::LateUpdate() {
    ff::Text* self = gameObject().GetComponent<ff::Text>();
    const ff::Text* source = m_source.get();
    if (!self) return;
    // A missing source counts as hidden, so the shadow never lingers without its text.
    const bool shown = source && source->isActiveAndEnabled();
    if (self->enabled() != shown) self->SetEnabled(shown);
    if (!shown) return;
    self->SetText(source->text());
    ff::Color c = self->color();
    // With the default opacity, a source alpha of 0.5 gives 0.275.
    c.a = source->color().a * m_opacity;
    if (!(c == self->color())) self->SetColor(c);
}

}  // namespace Flankfall
