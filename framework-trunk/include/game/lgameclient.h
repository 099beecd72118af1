// A client watches and drives a game: it is told when it joins and leaves, ticked every frame
// before the world, and draws the game its own way.
#pragma once

namespace Tarko_lib {

class lGame;
class lGameClientView;
class lGameLeaf;
class lGameRenderContext;

class lGameClient {
public:
    lGameClient();
    lGameClient(const lGameClient&) = delete;
    lGameClient& operator=(const lGameClient&) = delete;
    virtual ~lGameClient();

    virtual void ClientInit() = 0;
    virtual void ClientDeinit() = 0;
    virtual void Tick(float dt) = 0;
    virtual void Render() = 0;
    virtual void RenderLeafs(lGameRenderContext* context, lGameLeaf** leafs, int count) = 0;

    // The game the client was added to and the view it was given there; null outside a game.
    lGame* GetGame() const { return m_game; }
    lGameClientView* GetClientView() const { return m_view; }

    lGame* m_game;
    lGameClientView* m_view;
};

} // namespace Tarko_lib
