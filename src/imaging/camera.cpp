/*
 * Acquires before developing, since develop works on what execute brought in.
 */
#include "imaging/camera.h"

#include "settings/contract.h"

void CAMERA::take() {
    require(is_connected(), "CAMERA.take: connected");
    execute();
    develop();
}
