#pragma once
// A component that drives its car with a racing AI and hands it out on request.
class ProRacingAI;

class RacingAIProvider {
public:
    virtual ~RacingAIProvider() = default;
    // Const so it can stand beside a provider's own non-const accessor of the same name.
    virtual ProRacingAI* GetAI() const = 0;
};
