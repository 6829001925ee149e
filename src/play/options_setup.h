#pragma once
// What the play scene needs of the scene inside its options box, which lives in a layer above play: whether
// a game is running (which closing buttons show), and the toggles brought up to date.

class MQOptionsSetup {
public:
    virtual void SetInGame(bool running) = 0;
    // Shows the current option values on the toggles.
    virtual void Refresh() = 0;
    virtual ~MQOptionsSetup() = default;
};
