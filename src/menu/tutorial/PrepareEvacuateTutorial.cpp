#include "menu/tutorial/PrepareEvacuateTutorial.h"

#include "platform/ui/Image.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::menu::tutorial {

namespace {

// Cities get ready faster than they get out: the evacuated bar reaches half
// by the time the prepared bar is full.
constexpr float kPreparedPerSecond = 0.5f;
constexpr float kEvacuatedPerSecond = 0.25f;

}  // namespace

PrepareEvacuateTutorial::PrepareEvacuateTutorial(const platform::ui::PrefabInstance& view)
    : Prepared(view.Bind<platform::ui::Image>("Prepared")),
      Evacuated(view.Bind<platform::ui::Image>("Evacuated")) {}

void PrepareEvacuateTutorial::Update(float deltaTime) {
    // The fill amounts saturate at 1, so a full bar reads exactly 1.
    Prepared.SetFillAmount(Prepared.FillAmount() + kPreparedPerSecond * deltaTime);
    Evacuated.SetFillAmount(Evacuated.FillAmount() + kEvacuatedPerSecond * deltaTime);
    if (Prepared.FillAmount() >= 1.0f) {
        Prepared.SetFillAmount(0.0f);
        Evacuated.SetFillAmount(0.0f);
    }
}

}  // namespace galewright::menu::tutorial
