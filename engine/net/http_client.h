#pragma once
// HTTP.
//   HttpClient     the shared client: send, timeouts, shutdown
//   HttpRequest    method, URL, header lines, body, tag, callback with its retained target
//   HttpResponse   status, body bytes, header lines, error text

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
