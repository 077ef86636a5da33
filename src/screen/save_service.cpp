// Calls into the key-guide service through the operations it answered.
#include "screen/save_service.h"

#include "platform/keyguide_service.h"

namespace {

const KeyGuideService* Service = nullptr;

// The recorded service, looked for when none is recorded yet.
const KeyGuideService* service() {
  if (!Service) Service = query_key_guide_service();
  return Service;
}

}  // namespace

bool find_key_guide_service() {
  Service = query_key_guide_service();
  return Service != nullptr;
}

int save_area(std::uint8_t* video, int left, int top, int right, int bottom) {
  const KeyGuideService* found = service();
  return found ? found->save_area(video, left, top, right, bottom) : 0;
}

void restore_area(int handle, std::uint8_t* video) {
  if (const KeyGuideService* found = service()) found->restore_area(handle, video);
}

void release_area(int handle, std::uint8_t* video) {
  if (const KeyGuideService* found = service()) found->release_area(handle, video);
}

void save_area_again(int handle, std::uint8_t* video) {
  if (const KeyGuideService* found = service()) found->save_again(handle, video);
}
