// The print of a queue of frames.
#include "frames.h"

#include "texts.h"

namespace learnbridge {

void show_frames(common::Console& console, const BridgeFrame* first) {
    for (const BridgeFrame* frame = first; frame != nullptr; frame = frame->next) {
        console.print(FRAME_LINE_FORMAT, frame->source.c_str(), frame->destination.c_str(),
                      frame->info.c_str());
    }
}

}  // namespace learnbridge
