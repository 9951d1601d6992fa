// Scenes and layers of the legacy stack join game_legacy from their folders.
namespace legacy {
int LegacyStackParts() {
    return 0;
}
}  // namespace legacy
