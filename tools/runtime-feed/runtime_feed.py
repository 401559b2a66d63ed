#!/usr/bin/python3
"""The local runtime feed: packs Debian's own runtimes into archives laid out as Zephrakon's
runtime folders expect, writes a signed runtime list for them and serves it all over HTTPS on a
loopback port, so that tests and the demo install runtimes without the real release server.

It prints what a test or demo needs as KEY=value lines (and writes them as JSON with --ready-file):
ZEPHRAKON_RELEASE_URL, ZEPHRAKON_TRUSTED_KEY and ZEPHRAKON_TLS_CA_FILE, which a build configured
with ZEPHRAKON_TEST_OVERRIDES=ON honours.

With --publish it serves nothing: it writes the list, its signature and the archives into a static
folder for any HTTPS server to publish at --base-url, and prints the build settings
ZEPHRAKON_RELEASE_URL and ZEPHRAKON_TRUSTED_KEYS of a build that takes its runtimes from there."""

import argparse
import datetime
import functools
import http.server
import json
import os
import shutil
import signal
import socketserver
import ssl
import sys
import threading
import time
import zipfile

# The tool runs from the source tree, which it must not write into.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import feed_crypto  # noqa: E402
import feed_runtimes  # noqa: E402

APP_PLATFORM = "linux-x86_64"


def note(text):
    print("runtime-feed: " + text, file=sys.stderr, flush=True)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runtimes", default="all",
                        help="comma-separated names to pack (%s), or all" % ",".join(feed_runtimes.RUNTIMES))
    parser.add_argument("--cache", required=True, help="folder that keeps packed archives between runs")
    parser.add_argument("--state", help="folder for the signing key and the certificates (default: the cache)")
    parser.add_argument("--serve", help="folder served over HTTPS (default: <cache>/serve-<port>)")
    parser.add_argument("--port", type=int, default=0, help="loopback port; 0 takes a free one")
    parser.add_argument("--key-id", default="local-feed", help="the id of the list's signing key")
    parser.add_argument("--sequence", type=int,
                        help="the list's sequence number (default 1; with --publish, one more than the "
                             "list the folder holds)")
    parser.add_argument("--expires-days", type=float, default=30, help="days until the list expires")
    parser.add_argument("--app-version", help="offer the product package Zephrakon-<version>-x64.zpk")
    parser.add_argument("--app-package", help="the product package file to offer (default: a placeholder)")
    parser.add_argument("--templates", help="a JSON file with the project templates the list carries")
    parser.add_argument("--ready-file", help="where to write what a test needs, as JSON, once serving")
    parser.add_argument("--rate", type=int, default=0,
                        help="serve files at most this many bytes a second (0: as fast as possible), "
                             "so that a test can interrupt a download")
    parser.add_argument("--pack-only", action="store_true", help="pack into the cache and stop")
    parser.add_argument("--publish", help="write a static folder to publish at --base-url, and stop")
    parser.add_argument("--base-url", help="the https:// address the --publish folder is published at")
    args = parser.parse_args()
    if args.publish and not (args.base_url or "").startswith("https://"):
        parser.error("--publish needs --base-url with the https:// address the folder is published at")
    return args


def chosen_runtimes(text):
    if text == "all":
        return list(feed_runtimes.RUNTIMES)
    names = [name.strip() for name in text.split(",") if name.strip()]
    unknown = [name for name in names if name not in feed_runtimes.RUNTIMES]
    if unknown:
        raise SystemExit("runtime-feed: unknown runtimes: %s (known: %s)"
                         % (", ".join(unknown), ", ".join(feed_runtimes.RUNTIMES)))
    return names


def pack_runtimes(names, cache_dir):
    """The packed archives, and a note for each runtime that isn't installed here."""
    packed, skipped = [], []
    for name in names:
        try:
            packed.append(feed_runtimes.pack(name, cache_dir))
            note("packed %s %s" % (name, packed[-1][0]["version"]))
        except feed_runtimes.Unavailable as why:
            reason = "%s; install the Debian packages %s (scripts/setup does)" % (
                why, feed_runtimes.DEBIAN_PACKAGES[name])
            skipped.append({"name": name, "reason": reason})
            note("skipped %s: %s" % (name, reason))
    return packed, skipped


def placeholder_package(path, version):
    """A stand-in product package: a zip container with a manifest and nothing to install."""
    with zipfile.ZipFile(path + ".tmp", "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("manifest.json", json.dumps({"product": "Zephrakon", "version": version,
                                                      "platform": APP_PLATFORM, "files": []}, indent=2) + "\n")
    os.replace(path + ".tmp", path)


def iso_time(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the feed's folder; GET and HEAD only, no listings, no logging to the console."""

    def list_directory(self, path):
        self.send_error(404)
        return None

    def log_message(self, format, *args):
        pass

    def copyfile(self, source, outputfile):
        rate = getattr(self.server, "rate", 0)
        if not rate:
            return super().copyfile(source, outputfile)
        # Tenth-of-a-second blocks, so that a slow feed still streams steadily.
        block = max(1, rate // 10)
        while True:
            data = source.read(block)
            if not data:
                return
            outputfile.write(data)
            time.sleep(0.1)


class FeedServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def list_templates(args):
    """The templates the list carries: those of --templates, else none (the built-in ones hold)."""
    if not args.templates:
        return []
    with open(args.templates, encoding="utf-8") as source:
        return json.load(source)


def write_feed_folder(folder, base, packed, args, signing_key, sequence):
    """The list, its signature, the archives and the product package in `folder`, each named by its
    address under `base`. Gives the offered runtimes (with their cached files) and the app entry."""
    os.makedirs(os.path.join(folder, "runtimes"))
    entries, offered = [], []
    for entry, cached, file_name in packed:
        served_name = os.path.join(entry["name"] + "-" + entry["version"], file_name)
        target = os.path.join(folder, "runtimes", served_name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        try:
            os.link(cached, target)
        except OSError:
            shutil.copyfile(cached, target)
        entry = dict(entry, urls=["%s/runtimes/%s" % (base, served_name)])
        entries.append(entry)
        offered.append(dict(entry, file=cached))

    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    manifest = {"schema": 1, "sequence": sequence,
                "expires": iso_time(now + datetime.timedelta(days=args.expires_days)),
                "runtimes": entries, "templates": list_templates(args)}
    app = None
    if args.app_version:
        package_name = "Zephrakon-%s-x64.zpk" % args.app_version
        package = os.path.join(folder, "updates", package_name)
        os.makedirs(os.path.dirname(package))
        if args.app_package:
            shutil.copyfile(args.app_package, package)
        else:
            placeholder_package(package, args.app_version)
        app = {"version": args.app_version, "platform": APP_PLATFORM, "size": os.path.getsize(package),
               "sha256": feed_runtimes.sha256_of(package), "urls": ["%s/updates/%s" % (base, package_name)]}
        manifest["app"] = app
    manifest_bytes = (json.dumps(manifest, indent=2) + "\n").encode()
    with open(os.path.join(folder, "manifest.json"), "wb") as out:
        out.write(manifest_bytes)
    with open(os.path.join(folder, "manifest.json.sig"), "wb") as out:
        out.write(signing_key.signature_file(manifest_bytes))
    return offered, app


def write_ready_file(path, ready):
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        json.dump(ready, out, indent=2)
        out.write("\n")
    os.replace(path + ".tmp", path)


def earlier_sequence(folder):
    """The sequence number of the list an earlier --publish left in `folder`; None without one."""
    try:
        with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as source:
            sequence = json.load(source).get("sequence")
    except (OSError, ValueError, AttributeError):
        return None
    return sequence if isinstance(sequence, int) else None


def publish(args, packed, skipped, state_dir):
    """Writes the static folder afresh beside the old one and then puts it in the old one's place,
    so that a server never publishes half of it. Only a folder of an earlier publish is replaced."""
    folder = os.path.abspath(args.publish)
    base = args.base_url.rstrip("/")
    earlier = earlier_sequence(folder)
    if os.path.isdir(folder) and os.listdir(folder) and earlier is None:
        raise SystemExit("runtime-feed: %s isn't empty and holds no runtime list of an earlier --publish; "
                         "name a new folder" % folder)
    sequence = args.sequence if args.sequence is not None else (earlier or 0) + 1
    signing_key = feed_crypto.ListSigningKey(state_dir, args.key_id)
    staging = "%s.new-%d" % (folder, os.getpid())
    shutil.rmtree(staging, ignore_errors=True)
    offered, app = write_feed_folder(staging, base, packed, args, signing_key, sequence)
    old = "%s.old-%d" % (folder, os.getpid())
    if os.path.isdir(folder):
        os.rename(folder, old)
    os.rename(staging, folder)
    shutil.rmtree(old, ignore_errors=True)

    ready = {
        "ZEPHRAKON_RELEASE_URL": base,
        "ZEPHRAKON_TRUSTED_KEYS": signing_key.trusted_key_text(),
        "folder": folder,
        "sequence": sequence,
        "public_key_pem": signing_key.public_path,
        "runtimes": offered,
        "skipped": skipped,
        "app": app,
    }
    if args.ready_file:
        write_ready_file(args.ready_file, ready)
    for key in ("ZEPHRAKON_RELEASE_URL", "ZEPHRAKON_TRUSTED_KEYS"):
        print("%s=%s" % (key, ready[key]), flush=True)
    note("wrote list %d to %s; publish it at %s and keep the signing key in %s for the next list"
         % (sequence, folder, base, state_dir))
    return 0


def main():
    args = parse_arguments()
    cache_dir = os.path.abspath(args.cache)
    state_dir = os.path.abspath(args.state or args.cache)
    os.makedirs(cache_dir, exist_ok=True)
    os.makedirs(state_dir, mode=0o700, exist_ok=True)
    packed, skipped = pack_runtimes(chosen_runtimes(args.runtimes), cache_dir)
    if args.pack_only:
        return 0
    if args.publish:
        return publish(args, packed, skipped, state_dir)

    ca_file, cert_file, key_file = feed_crypto.make_tls_files(state_dir)
    signing_key = feed_crypto.ListSigningKey(state_dir, args.key_id)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert_file, key_file)
    server = FeedServer(("127.0.0.1", args.port), QuietHandler, bind_and_activate=True)
    port = server.server_address[1]
    base = "https://127.0.0.1:%d" % port

    serve_dir = os.path.abspath(args.serve or os.path.join(cache_dir, "serve-%d" % port))
    shutil.rmtree(serve_dir, ignore_errors=True)
    offered, app = write_feed_folder(serve_dir, base, packed, args, signing_key,
                                     args.sequence if args.sequence is not None else 1)

    server.RequestHandlerClass = functools.partial(QuietHandler, directory=serve_dir)
    server.rate = args.rate
    server.socket = context.wrap_socket(server.socket, server_side=True)
    ready = {
        "ZEPHRAKON_RELEASE_URL": base + "/manifest.json",
        "ZEPHRAKON_TRUSTED_KEY": signing_key.trusted_key_text(),
        "ZEPHRAKON_TLS_CA_FILE": ca_file,
        "port": port,
        "manifest_url": base + "/manifest.json",
        "signature_url": base + "/manifest.json.sig",
        "public_key_pem": signing_key.public_path,
        "serve_dir": serve_dir,
        "runtimes": offered,
        "skipped": skipped,
        "app": app,
    }
    if args.ready_file:
        write_ready_file(args.ready_file, ready)
    for key in ("ZEPHRAKON_RELEASE_URL", "ZEPHRAKON_TRUSTED_KEY", "ZEPHRAKON_TLS_CA_FILE"):
        print("%s=%s" % (key, ready[key]), flush=True)
    note("serving %s from %s" % (base, serve_dir))

    stop = threading.Event()
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, lambda *_: stop.set())
    worker = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
    worker.start()
    stop.wait()
    server.shutdown()
    server.server_close()
    shutil.rmtree(serve_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
