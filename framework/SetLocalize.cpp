/*
 * Polls once a frame until the text manager exists and is ready, then writes the looked-up string
 * or the error text into the label.
 */
#include "framework/SetLocalize.h"

#include "framework/LocalizeTextManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace BaseSystem {

void SetLocalize::Start() { StartRoutine(CoApply()); }

ff::Routine SetLocalize::CoApply() {
    while (!LocalizeTextManager::Instance() || !LocalizeTextManager::Instance()->IsReady()) co_await ff::NextFrame{};
    // The key is read only after the wait, so a SetTextId made meanwhile still counts.
    const std::string* s = LocalizeTextManager::Instance()->Get(m_textId);
    if (ff::Text* text = gameObject().GetComponent<ff::Text>()) {
        text->SetText(s && !s->empty() ? std::string_view(*s) : ERROR_TEXT);
    }
}

}  // namespace BaseSystem
