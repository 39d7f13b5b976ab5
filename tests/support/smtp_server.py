"""A real SMTP server on loopback for the tests of the e-mailed codes.

Listens on a free port of 127.0.0.1 and prints "listening on <port>". By default it speaks
STARTTLS with the given certificate, requires it before anything else and asks for a login;
with --no-starttls it offers neither TLS nor asks for it, but still offers AUTH in the clear.

A test may change how it behaves for the connections that follow by writing <out>/behaviour, a
JSON object: "refuse" names the step the server answers with a 5xx ("greeting", "EHLO", "STARTTLS",
"AUTH", "MAIL", "RCPT", "DATA" or "message" for the end of the content), "multiline" makes every
reply several lines long, "mechanisms" lists the AUTH mechanisms offered, "echo" makes a refusal
quote the refused command.

Every byte a client sends is appended to <out>/transcript (after STARTTLS: the decrypted bytes),
so a test can tell whether a password ever reached the server. Each accepted message is written
to <out>/message-<n>.json, decoded: envelope, headers, and every body part with its type.

Run with /usr/bin/python3 (Debian's python3-aiosmtpd).
"""

import argparse
import asyncio
import email
import functools
import email.policy
import json
import logging
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    # aiosmtpd logs a deprecation warning on every login and a traceback for every failed handshake.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--no-starttls", action="store_true")
    args = parser.parse_args()

    transcript = open(os.path.join(args.out, "transcript"), "ab", buffering=0)
    received = []

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            message = email.message_from_bytes(envelope.content, policy=email.policy.default)
            parts = []
            for part in message.walk():
                if part.is_multipart():
                    continue
                parts.append({"type": part.get_content_type(), "content": part.get_content()})
            record = {
                "mailFrom": envelope.mail_from,
                "rcptTos": envelope.rcpt_tos,
                "from": str(message["From"]),
                "fromName": message["From"].addresses[0].display_name if message["From"] else "",
                "fromAddress": message["From"].addresses[0].addr_spec if message["From"] else "",
                "to": str(message["To"]),
                "subject": str(message["Subject"]),
                "parts": parts,
            }
            if server.behaviour.get("refuse") == "message":
                return "554 5.6.0 The test server refuses the message"
            received.append(record)
            path = os.path.join(args.out, "message-%d.json" % len(received))
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(record, f, ensure_ascii=False)
            os.replace(path + ".tmp", path)
            return "250 Message accepted for delivery"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (
            isinstance(auth_data, LoginPassword)
            and auth_data.login == args.user.encode()
            and auth_data.password == args.password.encode()
        )
        # handled=False lets aiosmtpd answer 535; a bare failure leaves the client waiting.
        return AuthResult(success=True) if ok else AuthResult(success=False, handled=False)

    def behaviour():
        try:
            with open(os.path.join(args.out, "behaviour"), encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    class RecordingSMTP(SMTP):
        def __init__(self, handler, behaviour, **kwargs):
            offered = behaviour.get("mechanisms")
            if offered is not None:
                kwargs["auth_exclude_mechanism"] = [m for m in ("LOGIN", "PLAIN") if m not in offered]
            self.behaviour = behaviour
            self.greeted = False
            super().__init__(handler, **kwargs)

        def data_received(self, data):
            transcript.write(data)
            super().data_received(data)

        async def push(self, status):
            if not self.greeted:
                self.greeted = True
                if self.behaviour.get("refuse") == "greeting":
                    status = "554 5.3.2 The test server refuses the connection"
            if self.behaviour.get("multiline") and status[3:4] == " ":
                status = status[:3] + "-The loopback test server answers in several lines\r\n" + status
            await super().push(status)

    # A refusal at the named step, in two lines, instead of the usual answer.
    def refusing(verb, answer):
        @functools.wraps(answer)
        async def smtp_verb(self, arg):
            if self.behaviour.get("refuse") == verb:
                # Some servers quote the command they refuse, login included.
                quoted = " %s %s" % (verb, arg) if self.behaviour.get("echo") else ""
                await self.push("554-The test server refuses %s%s\r\n554 5.7.1 Refused" % (verb, quoted))
            else:
                await answer(self, arg)

        return smtp_verb

    for verb in ("EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA"):
        setattr(RecordingSMTP, "smtp_" + verb, refusing(verb, getattr(SMTP, "smtp_" + verb)))

    options = dict(authenticator=authenticator, auth_require_tls=not args.no_starttls)
    if not args.no_starttls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        options.update(tls_context=context, require_starttls=True)

    # The test holds our stdin open; when it ends, even by a crash, so does this server.
    def exit_with_parent():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=exit_with_parent, daemon=True).start()

    async def serve():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(
            lambda: RecordingSMTP(Handler(), behaviour(), hostname="localhost", **options), "127.0.0.1", 0
        )
        print("listening on %d" % server.sockets[0].getsockname()[1], flush=True)
        async with server:
            await server.serve_forever()

    try:
        asyncio.run(serve())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
