/*
 * Copies the source's words to this object's own text in the late pass, and only when the two
 * differ.
 */
#include "items/TextMeshShadow.h"

#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"

namespace Flankfall {

void TextMeshShadow::LateUpdate() {
    const ff::TextMesh* source = m_source.get();
    ff::TextMesh* shadow = gameObject().GetComponent<ff::TextMesh>();
    if (!source || !shadow || shadow->text() == source->text()) return;
    shadow->SetText(source->text());
}

}  // namespace Flankfall
