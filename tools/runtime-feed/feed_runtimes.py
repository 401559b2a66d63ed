"""Debian's own runtimes, laid out as Zephrakon's runtime folders expect them, and packed into the
archives of the local runtime feed. Each archive holds one top folder <name>-<version>/ that the
installer drops."""

import glob
import hashlib
import io
import json
import os
import re
import shutil
import stat
import subprocess
import tarfile
import tempfile
import zipfile

# Raised whenever a layout changes, so that cached archives of an older layout are not reused.
LAYOUT_REVISION = 3

PLATFORM = "linux-x64"
PHP_API_FOLDER = "/usr/lib/php/20220829"
PYTHON_LIB = "/usr/lib/python3.11"
# Parts of Python's standard library that no project needs and that would only make the archive big.
PYTHON_SKIPPED = {"test", "__pycache__", "idlelib", "tkinter", "turtledemo", "site-packages", "dist-packages",
                  "lib2to3", "config-3.11-x86_64-linux-gnu"}


class Unavailable(Exception):
    """The runtime isn't installed on this machine."""


def debian_version(package):
    """The upstream part of an installed package's version (1:10.11.6-0+deb12u1 gives 10.11.6), cut
    to at most three numbers; Unavailable when the package isn't installed."""
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Status} ${Version}", package], capture_output=True,
                             text=True, check=False).stdout
    except FileNotFoundError:
        out = ""
    if "install ok installed" not in out:
        raise Unavailable("the Debian package %s isn't installed" % package)
    version = out.split()[-1]
    version = version.split(":", 1)[-1]
    match = re.match(r"(\d+)(?:\.(\d+))?(?:\.(\d+))?", version)
    return ".".join(part for part in match.groups() if part is not None)


def need(path):
    if not os.path.exists(path):
        raise Unavailable("%s is missing" % path)
    return path


def tree(source, target, skip=frozenset()):
    """Every file below `source` (links followed) as (source file, target path) pairs."""
    pairs = []
    for root, dirs, files in os.walk(need(source), followlinks=True):
        dirs[:] = sorted(d for d in dirs if d not in skip)
        relative = os.path.relpath(root, source)
        for name in sorted(files):
            if name in skip or name.endswith(".pyc"):
                continue
            path = os.path.join(root, name)
            if not os.path.isfile(path):
                continue
            inner = name if relative == "." else os.path.join(relative, name)
            pairs.append((path, target + "/" + inner.replace(os.sep, "/")))
    return pairs


def nginx_files():
    return [(need("/usr/sbin/nginx"), "nginx"), (need("/etc/nginx/mime.types"), "conf/mime.types"),
            (need("/etc/nginx/fastcgi_params"), "conf/fastcgi_params")]


def php_files():
    files = [(need("/usr/bin/php8.2"), "php"), (need("/usr/bin/php-cgi8.2"), "php-cgi")]
    for module in sorted(glob.glob(os.path.join(need(PHP_API_FOLDER), "*.so"))):
        files.append((module, "ext/" + os.path.basename(module)))
    for sample in ("php.ini-development", "php.ini-production"):
        path = os.path.join("/usr/lib/php/8.2", sample)
        if os.path.isfile(path):
            files.append((path, sample))
    return files


def mariadb_files():
    server = need("/usr/sbin/mariadbd")
    # bin/mariadbd is where Zephrakon looks; Debian's mariadb-install-db --basedir looks in sbin/.
    files = [(server, "bin/mariadbd"), (server, "sbin/mariadbd")]
    for program in ("mariadb", "mariadb-admin", "mariadb-dump", "mariadb-install-db", "my_print_defaults",
                    "mariadb-upgrade", "mariadb-check", "resolveip"):
        path = "/usr/bin/" + program
        if program in ("mariadb", "mariadb-install-db", "my_print_defaults"):
            need(path)
        if os.path.isfile(path):
            files.append((path, "bin/" + program))
    files += tree("/usr/share/mysql", "share/mysql")
    files += tree("/usr/lib/mysql/plugin", "lib/mysql/plugin")
    return files


def apache_files():
    files = [(need("/usr/sbin/apache2"), "Apache24/bin/httpd"), (need("/etc/mime.types"), "Apache24/conf/mime.types")]
    for module in sorted(glob.glob(os.path.join(need("/usr/lib/apache2/modules"), "*.so"))):
        files.append((module, "Apache24/modules/" + os.path.basename(module)))
    return files


# Where npm lives: a Node.js build that bundles it (NodeSource's) or Debian's own npm package, whose
# other modules stay in /usr/share/nodejs, on the module path of Debian's node.
NPM_FOLDERS = ("/usr/lib/node_modules/npm", "/usr/share/nodejs/npm")


def npm_folder():
    for folder in NPM_FOLDERS:
        if os.path.isfile(os.path.join(folder, "bin", "npm-cli.js")):
            return folder
    raise Unavailable("npm is missing (looked in %s)" % " and ".join(NPM_FOLDERS))


# Node's global module folders on Debian, where Debian's npm finds the modules it doesn't carry.
DEBIAN_NODE_MODULES = ("/usr/share/nodejs", "/usr/lib/x86_64-linux-gnu/nodejs", "/usr/lib/nodejs")


def module_dependencies(folder):
    try:
        with open(os.path.join(folder, "package.json"), encoding="utf-8") as source:
            meta = json.load(source)
    except (OSError, ValueError):
        return []
    return list(meta.get("dependencies", {})) + list(meta.get("optionalDependencies", {}))


def global_modules(npm):
    """The modules npm needs from node's global folders, by name: a copy of npm in a runtime folder
    doesn't see those folders (Debian's node finds them beside /usr/bin/node), so they go beside it."""
    found, walked, queue = {}, {npm}, [npm]
    while queue:
        folder = queue.pop()
        for name in module_dependencies(folder):
            bases = [os.path.join(folder, "node_modules"), os.path.join(npm, "node_modules")]
            for base in bases + list(DEBIAN_NODE_MODULES):
                candidate = os.path.join(base, name)
                if not os.path.isfile(os.path.join(candidate, "package.json")):
                    continue
                if base in DEBIAN_NODE_MODULES:
                    found.setdefault(name, candidate)
                if candidate not in walked:
                    walked.add(candidate)
                    queue.append(candidate)
                break
    return found


def node_files():
    # Debian's npm links its manual pages from /usr/share/man: they aren't needed, and following the
    # link would pack every manual page of the system.
    npm = npm_folder()
    files = [(need("/usr/bin/node"), "node")] + tree(npm, "node_modules/npm", {"man"})
    for name, folder in sorted(global_modules(npm).items()):
        files += tree(folder, "node_modules/npm/node_modules/" + name, {"man"})
    return files


def wheel_files(pattern, target):
    """The members of the one wheel that matches `pattern`, unpacked below `target`."""
    wheels = sorted(glob.glob(pattern))
    if not wheels:
        raise Unavailable("%s is missing" % pattern)
    with zipfile.ZipFile(wheels[-1]) as wheel:
        return [(wheel.read(member), target + "/" + member) for member in wheel.namelist()
                if not member.endswith("/")]


def python_files():
    files = [(need("/usr/bin/python3.11"), "python")] + tree(PYTHON_LIB, "lib/python3.11", PYTHON_SKIPPED)
    # Python's own distributions carry pip, and template steps run "python -m pip" with the runtime's
    # Python. Debian keeps pip as a wheel (python3-pip-whl, which python3-venv brings); unpacked into
    # a folder on the copy's own path it runs from there.
    return files + wheel_files("/usr/share/python-wheels/pip-*.whl", "lib/python3.11/dist-packages")


def phpmyadmin_files():
    # Debian's copy reads its settings from /etc; this copy reads config.inc.php from its own folder
    # (the service writes it there) and keeps its cache in its own tmp folder.
    files = [pair for pair in tree("/usr/share/phpmyadmin", "")
             if pair[1] not in ("/config.inc.php", "/libraries/vendor_config.php")]
    files = [(source, target.lstrip("/")) for source, target in files]
    with open(need("/usr/share/phpmyadmin/libraries/vendor_config.php"), encoding="utf-8") as source:
        vendor = source.read()
    vendor = re.sub(r"'configFile' => [^\n]*,", "'configFile' => ROOT_PATH . 'config.inc.php',", vendor)
    vendor = re.sub(r"'tempDir' => [^\n]*,", "'tempDir' => ROOT_PATH . 'tmp' . DIRECTORY_SEPARATOR,", vendor)
    files.append((vendor.encode(), "libraries/vendor_config.php"))
    files.append((b"", "tmp/.keep"))
    return files


def composer_phar(work_dir):
    """A phar of Debian's Composer: its entry script inside, its libraries from /usr/share/php."""
    script = need("/usr/bin/composer")
    php = need("/usr/bin/php8.2")
    with open(script, encoding="utf-8") as source:
        lines = source.read().split("\n")
    if lines and lines[0].startswith("#!"):
        lines = lines[1:]
    body = "\n".join(lines).replace("__DIR__ . '/../share/php/", "'/usr/share/php/")
    entry = os.path.join(work_dir, "composer-entry.php")
    with open(entry, "w", encoding="utf-8") as out:
        out.write(body)
    phar = os.path.join(work_dir, "composer.phar")
    build = ("$p = new Phar($argv[1], 0, 'composer.phar'); $p->addFile($argv[2], 'bin/composer');"
             "$p->setStub(\"#!/usr/bin/env php\\n<?php Phar::mapPhar('composer.phar');"
             " require 'phar://composer.phar/bin/composer'; __HALT_COMPILER();\");")
    subprocess.run([php, "-n", "-d", "phar.readonly=0", "-d", "extension=phar", "-r", build, phar, entry],
                   check=True, capture_output=True)
    return phar


# name -> (Debian package for the version, archive kind, licence, platform, files)
RUNTIMES = {
    "nginx": ("nginx", "zip", "BSD-2-Clause", PLATFORM, nginx_files),
    "php": ("php8.2-cgi", "zip", "PHP-3.01", PLATFORM, php_files),
    "mariadb": ("mariadb-server", "zip", "GPL-2.0", PLATFORM, mariadb_files),
    "apache": ("apache2-bin", "zip", "Apache-2.0", PLATFORM, apache_files),
    "node": ("nodejs", "tar.gz", "MIT", PLATFORM, node_files),
    "python": ("python3.11", "tar.gz", "PSF-2.0", PLATFORM, python_files),
    "composer": ("composer", "file", "MIT", "any", None),
    "phpmyadmin": ("phpmyadmin", "zip", "GPL-2.0", "any", phpmyadmin_files),
}
# The packages scripts/setup installs for each runtime, for the note when one is missing.
DEBIAN_PACKAGES = {
    "nginx": "nginx", "php": "php8.2-cli php8.2-cgi", "mariadb": "mariadb-server", "apache": "apache2-bin",
    "node": "nodejs npm", "python": "python3 python3-venv", "composer": "composer", "phpmyadmin": "phpmyadmin",
}


def _mode_of(source):
    if isinstance(source, bytes):
        return 0o644
    return 0o755 if os.stat(source).st_mode & 0o111 else 0o644


def _write_zip(path, top, files):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as archive:
        folder = zipfile.ZipInfo(top + "/", date_time=(1980, 1, 1, 0, 0, 0))
        folder.create_system = 3
        folder.external_attr = (stat.S_IFDIR | 0o755) << 16
        archive.writestr(folder, b"")
        for source, target in files:
            info = zipfile.ZipInfo(top + "/" + target, date_time=(1980, 1, 1, 0, 0, 0))
            info.create_system = 3
            info.external_attr = (stat.S_IFREG | _mode_of(source)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            if isinstance(source, bytes):
                archive.writestr(info, source)
            else:
                with open(source, "rb") as data, archive.open(info, "w") as member:
                    shutil.copyfileobj(data, member, 1 << 20)


def _write_tar_gz(path, top, files):
    with tarfile.open(path, "w:gz", format=tarfile.PAX_FORMAT, compresslevel=6) as archive:
        folder = tarfile.TarInfo(top + "/")
        folder.type = tarfile.DIRTYPE
        folder.mode = 0o755
        archive.addfile(folder)
        for source, target in files:
            info = tarfile.TarInfo(top + "/" + target)
            info.mode = _mode_of(source)
            if isinstance(source, bytes):
                info.size = len(source)
                archive.addfile(info, io.BytesIO(source))
            else:
                info.size = os.path.getsize(source)
                with open(source, "rb") as data:
                    archive.addfile(info, data)


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as source:
        for block in iter(lambda: source.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def pack(name, cache_dir):
    """The archive of one runtime in the cache folder, packed when it isn't there yet. Answers the
    list entry's fields and the file; Unavailable when the runtime isn't installed here."""
    package, kind, licence, platform, files = RUNTIMES[name]
    version = debian_version(package)
    if name == "node":
        version = subprocess.run([need("/usr/bin/node"), "--version"], capture_output=True, text=True,
                                 check=True).stdout.strip().lstrip("v")
    if kind == "file":
        file_name = "composer.phar"
        cached = os.path.join(cache_dir, "%s-%s-r%d" % (name, version, LAYOUT_REVISION), file_name)
    else:
        file_name = "%s-%s-%s.%s" % (name, version, platform, kind)
        cached = os.path.join(cache_dir, "r%d-%s" % (LAYOUT_REVISION, file_name))
    if not os.path.isfile(cached):
        os.makedirs(os.path.dirname(cached), exist_ok=True)
        with tempfile.TemporaryDirectory(dir=os.path.dirname(cached)) as work:
            partial = os.path.join(work, file_name)
            if kind == "file":
                partial = composer_phar(work)
            elif kind == "zip":
                _write_zip(partial, "%s-%s" % (name, version), files())
            else:
                _write_tar_gz(partial, "%s-%s" % (name, version), files())
            os.replace(partial, cached)
    entry = {"name": name, "version": version, "platform": platform, "archive": kind,
             "size": os.path.getsize(cached), "sha256": sha256_of(cached), "license": licence}
    if name == "php":
        entry["variant"] = "nts"
    return entry, cached, file_name
