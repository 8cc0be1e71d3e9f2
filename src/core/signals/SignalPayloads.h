#pragma once

// The model types that signals carry. They belong to the subsystems that own
// them; signals only point at them, so the catalogue needs no more than their
// names.
namespace galewright::damage {
class AreaDamage;
}
namespace galewright::hurricane {
class Cloud;
class HurricaneController;
}  // namespace galewright::hurricane
namespace galewright::progression {
class BaseSkill;
class Goal;
class Quest;
}  // namespace galewright::progression
