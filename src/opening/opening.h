// The opening title card shown once at start-up.
#pragma once

void opening();
