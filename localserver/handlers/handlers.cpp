/*
 * Collects the routes of the features into one table by calling each listed function in turn; a
 * new feature is served only once its function joins the list.
 */
#include "localserver/handlers/handlers.h"

namespace localserver {

Routes AllRoutes() {
    Routes all;
    for (const auto feature :
         {SignInRoutes, BattleEntryRoutes, BattleEndRoutes, ProgressRoutes, RewardRoutes, TeamRoutes,
          SocialRoutes, GiftRoutes, PrivateChatRoutes, WorldChatRoutes, MailRoutes, ShopRoutes, ChestRoutes,
          TokenRoutes, RankRoutes, ProfileRoutes, RoleRoutes, LookRoutes, TaskRoutes}) {
        all.merge(feature());
    }
    return all;
}

}  // namespace localserver
