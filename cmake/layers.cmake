# The layers, and what each may see. Every library belongs to the layer that holds the first folder it is made from;
# a folder not listed here (tests, benchmarks, tools) may link anything. The build fails when a library links a
# layer it may not see, and when a file includes a header of a library that its own does not link.

# From the bottom up: a layer may link only the layers before it. The lockstep world needs only the engine's core,
# the messages and the tables, so it sits below the shell, and everything from the shell up may ask it about the
# battle directly.
set(GLIMMOCK_LAYERS
    engine/core engine/io engine/scene engine/ui engine/desktop
    physics/swing
    game/net/proto game/data/tables game/data/rules game/units/nav game/battle
    game/shell game/data game/net game/flow game
    host/core host/services host/boot host/avatar/paint host/avatar host/avatar/drawing host/avatar/bridge
    host/avatar/demo host
    localserver
    app)

# Layers that see less than everything before them. An entry names a layer, a folder and every layer in it, or a
# library.
# The launcher stands on the engine alone, so game/ and host/ never see each other, and app/ alone joins them.
set(GLIMMOCK_LAYER_SEES_host engine host/core host/services host/boot host/avatar)
set(GLIMMOCK_LAYER_SEES_host/boot engine host/core host/services)
set(GLIMMOCK_LAYER_SEES_host/core engine)
set(GLIMMOCK_LAYER_SEES_host/services engine host/core)
# The avatar editor: painting layers and drafts, which the avatar shows, then the avatar, then painting a part of
# it, then the bridge through which a page drives it all.
set(GLIMMOCK_LAYER_SEES_host/avatar/paint engine host/core)
set(GLIMMOCK_LAYER_SEES_host/avatar engine host/core host/services host/boot host/avatar/paint)
set(GLIMMOCK_LAYER_SEES_host/avatar/drawing engine host/core host/services host/boot host/avatar)
set(GLIMMOCK_LAYER_SEES_host/avatar/bridge engine host/core host/services host/boot host/avatar)
# The demonstration plays the hosting page, so it may drive everything of the editor.
set(GLIMMOCK_LAYER_SEES_host/avatar/demo engine host/core host/services host/boot host/avatar host/avatar/drawing
    host/avatar/bridge)
# The local server shares the messages, the tables and the reward rules with the client, and its referee replays
# battles through the client's own lockstep world; nothing above the world.
set(GLIMMOCK_LAYER_SEES_localserver engine/core engine/io game/net/proto game/data/tables game/data/rules
    game/units/nav game/battle)
