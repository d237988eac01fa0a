#!/usr/bin/env bash
# Checks that listeners are held by scoped handles: code subscribes to the event bus through an
# EventSubscription and connects to a Signal through a Connection, which undo themselves when
# reset or destroyed, so no subscription can be left behind its owner. Outside the bus, Signal
# and those two handles nothing
#   - calls EventController::StartListening or StopListening (a registration undone by hand);
#   - keeps a Signal's ListenerId (a connection undone by hand);
#   - adds a handler that lives as long as the signal (Add, AddListener, AddPersistentListener
#     with a lambda), except where a scene is built, which wires widgets it has just made (the
#     handler goes with the widget; it may not hold a component's this), and FeedbackHelper,
#     whose one-shot listener clears the sequence's code-added listeners when it runs.
#
#   scripts/check-subscriptions.sh [ROOT]     (ROOT defaults to the repository this script is in)
set -euo pipefail

root=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"}
cd "$root"
mapfile -t files < <(find app engine game tools -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
[[ ${#files[@]} -gt 0 ]] || { echo "check-subscriptions: no sources under $root" >&2; exit 2; }

# perl reads each file whole, so a call split over lines is still seen; it prints file:line: why.
perl -0777 -ne '
  BEGIN { $failures = 0 }
  my $file = $ARGV;
  my $text = $_;
  # Comments say what the code does not do; only code counts.
  $text =~ s{//[^\n]*}{}g;
  $text =~ s{/\*.*?\*/}{ my $c = $&; $c =~ s/[^\n]//g; $c }gse;
  sub report {
    my ($file, $text, $at, $why) = @_;
    my $line = 1 + (substr($text, 0, $at) =~ tr/\n//);
    print "$file:$line: $why\n";
    ++$failures;
  }
  my $bus = $file =~ m{^game/core/(EventController|EventSubscription)\.(h|cpp)$};
  my $signal = $file =~ m{^engine/core/(Signal\.h|Connection\.(h|cpp))$};
  my $builder = $file =~ m{^game/scenes/} || $file =~ m{^tools/(.+/)?[^/]*Scene\.cpp$}
      || $file eq "game/core/FeedbackHelper.cpp";
  unless ($bus) {
    while ($text =~ /\b(StartListening|StopListening)\b/g) {
      report($file, $text, $-[0], "$1 by hand; hold an EventSubscription instead");
    }
  }
  unless ($signal) {
    while ($text =~ /\bListenerId\b/g) {
      report($file, $text, $-[0], "a ListenerId kept by hand; hold an engine::Connection instead");
    }
    while ($text =~ /(?:\.|->)\s*(Add|AddListener|AddPersistentListener)\s*\(\s*\[([^\]]*)\]/g) {
      my ($at, $call, $captures) = ($-[0], $1, $2);
      if (!$builder) {
        report($file, $text, $at, "$call keeps the handler for the signal\x27s whole life; hold a Connection instead");
      } elsif ($captures =~ /\bthis\b/) {
        # Only a component has a this in a scene builder, and it may go before the widget does.
        report($file, $text, $at, "$call with a handler that holds this; the component holds a Connection instead");
      }
    }
  }
  END {
    if ($failures > 0) { print "$failures listener(s) not held by a scoped handle\n"; exit 1 }
  }
' "${files[@]}"
