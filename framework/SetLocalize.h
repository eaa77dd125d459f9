#pragma once
// A label that fills its text from the localised table once the table is ready.

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace BaseSystem {

class SetLocalize : public ff::Component {
public:
    /// Shown when the table lacks the key or its value is empty.
    static constexpr std::string_view ERROR_TEXT = "* error *";

    /// The key to show (scene data).
    const std::string& textId() const { return m_textId; }
    void SetTextId(std::string id) { m_textId = std::move(id); }

    /// Waits, a frame at a time, for the text manager, then sets the text of the UI text on this object
    /// once; later changes of the table are not followed.
    void Start() override;

private:
    ff::Routine CoApply();

    std::string m_textId;
};

}  // namespace BaseSystem
