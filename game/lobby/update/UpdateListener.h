// Who opened the updater hears when the player declines an optional update.
#pragma once

class UpdateListener {
public:
    virtual ~UpdateListener() = default;
    virtual void onUpdate_Cancel() = 0;
};
