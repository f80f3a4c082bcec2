/*
 * Ties the character's sibling components to a state machine. Awake caches the siblings, Start
 * builds the machine and enters SITTING, and Update and FixedUpdate then drive whichever state is
 * current. The remaining methods place her, send her walking or seat her, working through her
 * transform and the path controller.
 */
#include "game/characters/Mother.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "game/characters/states/AwaitingCerealMotherState.h"
#include "game/characters/states/EatingBonkerooMotherState.h"
#include "game/characters/states/EatingCerealMotherState.h"
#include "game/characters/states/MotherSeizureState.h"
#include "game/characters/states/SittingMotherState.h"
#include "game/characters/states/StandingMotherState.h"
#include "game/characters/states/WalkingToChairMotherState.h"

REGISTER_COMPONENT(Mother);

void Mother::Fields(engine::FieldVisitor& v) { v.Field("interactableHandler", interactableHandler, engine::Required); }

// Checks the same six siblings that Awake fetches, so the two lists must change together. Every
// missing one is reported, not just the first.
void Mother::Validate(std::vector<std::string>& errors) const {
    const engine::GameObject* go = gameObject();
    if (!go->GetComponent<MotherAnimationHandler>()) errors.push_back("a Mother needs a MotherAnimationHandler beside it");
    if (!go->GetComponent<MotherObjectHolder>()) errors.push_back("a Mother needs a MotherObjectHolder beside it");
    if (!go->GetComponent<Speaker>()) errors.push_back("a Mother needs a Speaker beside it");
    if (!go->GetComponent<PlayerDetector>()) errors.push_back("a Mother needs a PlayerDetector beside it");
    if (!go->GetComponent<MotherPathController>()) errors.push_back("a Mother needs a MotherPathController beside it");
    if (!go->GetComponent<MotherAudioController>()) errors.push_back("a Mother needs a MotherAudioController beside it");
}

void Mother::Awake() {
    // A sibling that is absent leaves its pointer null, which is why pathController is tested
    // before use further down.
    animationHandler = GetComponent<MotherAnimationHandler>();
    objectHolder = GetComponent<MotherObjectHolder>();
    speaker = GetComponent<Speaker>();
    playerDetector = GetComponent<PlayerDetector>();
    pathController = GetComponent<MotherPathController>();
    motherAudioController = GetComponent<MotherAudioController>();
}

void Mother::Start() {
    using Key = MotherFSMStateType;
    fsm = std::make_unique<Patterns::FSM<Key>>();
    // Each state is built around this mother and carries the key it is added under; the two keys
    // on a line must agree.
    fsm->Add(Key::SITTING, std::make_unique<SittingMotherState>(*this, Key::SITTING));
    fsm->Add(Key::STANDING, std::make_unique<StandingMotherState>(*this, Key::STANDING));
    fsm->Add(Key::AWAITING_CEREAL, std::make_unique<AwaitingCerealMotherState>(*this, Key::AWAITING_CEREAL));
    fsm->Add(Key::EATING_CEREAL, std::make_unique<EatingCerealMotherState>(*this, Key::EATING_CEREAL));
    fsm->Add(Key::WALK_TO_CHAIR, std::make_unique<WalkingToChairMotherState>(*this, Key::WALK_TO_CHAIR));
    fsm->Add(Key::EATING_BONKEROO, std::make_unique<EatingBonkerooMotherState>(*this, Key::EATING_BONKEROO));
    fsm->Add(Key::SEIZURE, std::make_unique<MotherSeizureState>(*this, Key::SEIZURE));
    // Comes last, so that every key is registered before the first state becomes current.
    fsm->SetCurrentState(Key::SITTING);
}

void Mother::Update() {
    if (fsm) fsm->Update();
}

void Mother::FixedUpdate() {
    if (fsm) fsm->FixedUpdate();
}

void Mother::SetState(MotherFSMStateType state) {
    // A request made before Start is dropped, not remembered: she still begins in SITTING.
    if (fsm) fsm->SetCurrentState(state);
}

void Mother::AppearAt(const engine::Transform& spot) {
    // Undoes the parenting made by SitIn; otherwise she would go on moving with the seat.
    transform()->SetParent(nullptr, true);
    transform()->setPosition(spot.position());
    transform()->setRotation(spot.rotation());
}

void Mother::WalkTo(const glm::vec3& target) {
    if (pathController) pathController->SetDestination(target);
}

void Mother::SitIn(engine::Transform& seat, const glm::vec3& offset) {
    // Disabled before she is placed, so that navigation and the seat do not both set her position.
    if (engine::NavMeshAgent* agent = pathController ? pathController->Agent() : nullptr) agent->setEnabled(false);
    transform()->SetParent(&seat, true);
    // Local to the seat, so the offset turns with it and she follows if it moves.
    transform()->setLocalPosition(offset);
    // glm::quat takes w first, so this is the identity rotation: she faces the way the seat does.
    transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
}

std::string Mother::CurrentStateName() const {
    // Empty when the machine is not built or has no current state. Otherwise typeid on the
    // dereferenced pointer names the concrete class, such as SittingMotherState, not the base.
    auto* s = fsm ? fsm->CurrentState() : nullptr;
    return s ? engine::DemangledTypeName(typeid(*s)) : "";
}
