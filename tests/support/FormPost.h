#pragma once

#include "standins/webservice/HttpStandin.h"

#include <gtest/gtest.h>

// Checks a request as the main bar's HTTP client sends a form: a POST to the
// path with the client's headers and exactly this body.
inline void ExpectFormPost(const HttpRequestRecord &r, const QByteArray &target, const QByteArray &body)
{
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, target);
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.header("Accept"), "text/html, */*");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.body, body);
}
