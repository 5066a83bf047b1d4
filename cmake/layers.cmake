# The layers, and what each may see. Every library belongs to the layer of the folder whose CMakeLists.txt makes it;
# a folder not listed here (tests, benchmarks, tools) may link anything. The build fails when a library links a
# layer it may not see, and when a file includes a header of a library that its own does not link.

# From the bottom up: a layer may link only the layers before it.
set(GLIMMOCK_LAYERS
    engine/core engine/io engine/scene engine/ui engine/desktop
    physics/swing
    game/net/proto game/shell game/data game/net game/flow game/units/nav game/battle game
    host/core host/services host
    localserver
    app)

# Layers that see less than everything before them. An entry names a layer, a folder and every layer in it, or a
# library.
# The launcher stands on the engine alone, so game/ and host/ never see each other, and app/ alone joins them.
set(GLIMMOCK_LAYER_SEES_host engine host/core host/services)
set(GLIMMOCK_LAYER_SEES_host/core engine)
set(GLIMMOCK_LAYER_SEES_host/services engine host/core)
# The local server shares the messages, the tables and the reward rules with the client, and nothing else.
set(GLIMMOCK_LAYER_SEES_localserver engine/core engine/io game/net/proto game_tables game_rules)
