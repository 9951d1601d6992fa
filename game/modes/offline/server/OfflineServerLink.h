// The emulated server's installation for offline play and the delivery of its answers.
#pragma once

namespace GameOffline {

class CGameServer;
class IOfflineSettings;

// Makes each server InstallGameServer installs, on the settings store's "OfflineCheat"; null (the default)
// makes the plain emulated server. Tests install one that records the requests it is sent.
using GameServerMaker = CGameServer* (*)(IOfflineSettings* settings);
void SetGameServerMaker(GameServerMaker maker);

// Installs a new emulated server for offline play and answers its token. A later install frees the earlier
// server; the earlier token is then stale and removing by it does nothing, so a scene that replaces another
// offline scene keeps its own server when the old one exits.
int InstallGameServer();
// Leaves offline play when the token is the installed one. When the server is inside a request (a leave
// triggered by one of its own pushes), the removal waits for the next frame so the request can unwind.
void RemoveGameServer(int token);
// The token of the installed server, 0 when none.
int InstalledGameServer();

// Delivery of the server's answers to the offline notification handler.
void DeliverOfflinePush(int msgId, void* body, int len);
// A rejected own request answered as a server's failed reply, so the table takes the play back and the
// turn stays with the player.
void DeliverOfflineRejection(int waitId);

}  // namespace GameOffline
