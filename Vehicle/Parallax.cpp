/*
 * Slides a backdrop by computing its offset afresh from elapsed time, so uneven frame times add no
 * drift.
 */
#include "Vehicle/Parallax.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RawImage.h"

void Parallax::Update() {
    offset.x = start + float(GetTime().TimeSinceStart()) * speed;
    if (auto* image = GetComponent<Platform::Ui::RawImage>()) {
        image->uvRect.x = offset.x;
        image->uvRect.y = offset.y;
    }
}
